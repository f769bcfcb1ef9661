// The polled bridge to the Android host: a status code the game posts for the host (advertising, web
// pages, notification, vibration, exit) and a data value the host answers with. Each is one slot: a new
// write replaces the old value, read or not. The host reads and writes them from its own threads, so
// they are atomics; the values are static and outlive the handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

class DeviceConfig {
public:
    // The handle, created on first use (main thread).
    static DeviceConfig* GetInstance();
    // Deletes the handle; the two values stay as they are.
    static void freeInstance();

    // Static so the host's entry points never touch the handle the main thread may be freeing.
    // The game's post (main thread): stores the code, then tells the status listener.
    static void SetStatus(int32_t status);
    static int32_t GetStatus() { return m_nStatus.load(); }
    // How many codes the game has posted so far (main thread), so that a poller sees a code posted again.
    static uint32_t StatusPosts() { return s_nStatusPosts; }
    // The host's overwrite of the slot, from any of its threads; the listener is not told.
    static void SetStatusFromHost(int32_t status) { m_nStatus.store(status); }
    static void SetDataFromJava(int32_t data) { m_nDataFromJava.store(data); }
    static int32_t GetDataFromJava() { return m_nDataFromJava.load(); }

    // Called with every code the game posts (main thread only; null removes it). The player's trace.
    static void SetStatusListener(std::function<void(int32_t)> listener);

private:
    DeviceConfig() = default;

    static DeviceConfig* inst;
    static std::atomic<int32_t> m_nStatus;        // the pending request to the host
    static std::atomic<int32_t> m_nDataFromJava;  // the host's last answer
    static uint32_t s_nStatusPosts;
    static std::function<void(int32_t)> s_statusListener;
    static_assert(std::atomic<int32_t>::is_always_lock_free);
};
