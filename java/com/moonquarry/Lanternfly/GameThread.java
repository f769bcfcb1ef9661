// The host's side of the bridge, as the Android application declares it: four native methods bound by
// name to the entry points of the game's library.
package com.moonquarry.Lanternfly;

public class GameThread {
    static {
        System.loadLibrary("lanternfly");
    }

    // The request the game posted (0 when none yet).
    public native int CallFunction();

    // Overwrites the request slot.
    public native void SetFunction(int value);

    // Hands the game an answer.
    public native void SetDataFromJava(int value);

    // Reads the answer back.
    public native int GetDataFromJava();
}
