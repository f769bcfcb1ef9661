// The entry points the host's com.moonquarry.Lanternfly.GameThread calls, from any of its threads, to
// poll the game's request and to hand it an answer. Plain C symbols in the JNI calling convention.
#include "app/DeviceConfig.h"

#if __has_include(<jni.h>)
#include <jni.h>
#else
// Without a JDK: the few JNI declarations these functions need, as the JDK declares them on Linux.
#include <cstdint>
typedef int32_t jint;
typedef void* jobject;
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#endif

extern "C" {

// The pending request.
JNIEXPORT jint JNICALL Java_com_moonquarry_Lanternfly_GameThread_CallFunction(JNIEnv*, jobject) {
    return DeviceConfig::GetStatus();
}

// The host overwrites the request slot.
JNIEXPORT void JNICALL Java_com_moonquarry_Lanternfly_GameThread_SetFunction(JNIEnv*, jobject, jint value) {
    DeviceConfig::SetStatusFromHost(value);
}

// The host's answer.
JNIEXPORT void JNICALL Java_com_moonquarry_Lanternfly_GameThread_SetDataFromJava(JNIEnv*, jobject,
                                                                                 jint value) {
    DeviceConfig::SetDataFromJava(value);
}

// The host reads its answer back.
JNIEXPORT jint JNICALL Java_com_moonquarry_Lanternfly_GameThread_GetDataFromJava(JNIEnv*, jobject) {
    return DeviceConfig::GetDataFromJava();
}

}  // extern "C"
