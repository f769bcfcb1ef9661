// Test host: loads the game's library through GameThread and drives the four entry points from two
// threads at once, the way the host's UI and game threads do. Exits non-zero on the first fault.
package com.moonquarry.Lanternfly;

import java.util.concurrent.atomic.AtomicReference;

public class BridgeCheck {
    private static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args) throws Exception {
        final GameThread bridge = new GameThread();
        check(bridge.CallFunction() == 0, "status starts at 0");
        check(bridge.GetDataFromJava() == 0, "data starts at 0");

        // Each thread writes values from its own range into both slots and reads both back; a read must
        // always see 0 or a value one of the threads wrote (a single slot, never a torn mix).
        final int rounds = 200000;
        final AtomicReference<String> fault = new AtomicReference<>();
        Thread[] threads = new Thread[2];
        for (int t = 0; t < 2; t++) {
            final int base = (t + 1) * 1000000;
            threads[t] = new Thread(() -> {
                for (int i = 0; i < rounds && fault.get() == null; i++) {
                    bridge.SetFunction(base + i);
                    bridge.SetDataFromJava(-(base + i));
                    int status = bridge.CallFunction();
                    int data = bridge.GetDataFromJava();
                    if (!(status == 0 || (status >= 1000000 && status < 1000000 + rounds)
                            || (status >= 2000000 && status < 2000000 + rounds))) {
                        fault.set("status read " + status);
                    }
                    if (!(data == 0 || (-data >= 1000000 && -data < 1000000 + rounds)
                            || (-data >= 2000000 && -data < 2000000 + rounds))) {
                        fault.set("data read " + data);
                    }
                }
            });
            threads[t].start();
        }
        for (Thread thread : threads) thread.join();
        check(fault.get() == null, String.valueOf(fault.get()));

        // Afterwards each slot holds the last write of one of the threads.
        int status = bridge.CallFunction();
        check(status == 1000000 + rounds - 1 || status == 2000000 + rounds - 1, "last status " + status);

        // One slot: the later post wins, and reading twice without a post reads the same code twice.
        bridge.SetFunction(1111);
        bridge.SetFunction(1114);
        check(bridge.CallFunction() == 1114, "later status wins");
        check(bridge.CallFunction() == 1114, "status read twice");
        bridge.SetDataFromJava(1103);
        check(bridge.GetDataFromJava() == 1103, "data read back");
        check(bridge.CallFunction() == 1114, "data leaves the status alone");
        System.out.println("bridge ok");
    }
}
