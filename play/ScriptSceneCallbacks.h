// The names of the callbacks the play scene offers to scripts ("함수호출"), in registration order, and
// the texts of its location callbacks. The play scene registers from these tables and the script linter
// checks callback names against them, so the two cannot drift apart.
#pragma once

#include <array>
#include <string_view>

namespace lf {

struct ScriptSceneCallback {
    std::string_view name;
    // False for callbacks whose screen is not part of this build yet: scripts that call them take the
    // interpreter's unregistered-callback path.
    bool registered;
};

// Every named callback of the play scene except the thirty locations, in registration order.
inline constexpr std::array<ScriptSceneCallback, 20> kScriptSceneCallbacks = {{
    {"callBox", false},        {"callDarkRoom", false},
    {"callDrugMix", false},    {"callKick", false},
    {"callLockPick", false},   {"callSafeButton1", true},
    {"callSafeButton2", true}, {"callSafeButton3", true},
    {"callSafeDial", true},    {"callSpot_the_Difference", false},
    {"callWheelFit", false},   {"callWireConnect", true},
    {"callItemGetting", true}, {"callGameOver", false},
    {"callMainMenu", true},    {"callVibration1", true},
    {"callVibration2", true},  {"callVibration3", true},
    {"callVibration4", true},  {"callVibration5", true},
}};

struct LocationCallback {
    std::string_view name;
    std::string_view text;  // what the control layer's location box shows
};

// Registered after "callVibration5", in this order.
inline constexpr std::array<LocationCallback, 30> kLocationCallbacks = {{
    {"callLocB1Corridor", "기계실 복도"},
    {"callLoc1FCorridorL1", "1층 보안문"},
    {"callLoc1FCorridorL2", "통제구역 복도"},
    {"callLoc1FCorridorL3", "직원방 복도"},
    {"callLoc1FCorridorR1", "진료실 복도"},
    {"callLoc1FCorridorR2", "수술실 복도"},
    {"callLoc2FCorridorR1", "병실 복도"},
    {"callLoc3FCorridorR1", "3층 보안문"},
    {"callLoc3FCorridorR2", "3층 복도"},
    {"callLocB1st", "지하계단"},
    {"callLoc1Fst1", "1층 계단"},
    {"callLoc1Fst2", "1층 안쪽 계단"},
    {"callLoc2Fst", "2층계단"},
    {"callLoc3Fst", "3층계단"},
    {"callLocClinic", "진료실"},
    {"callLocControlroom", "통제실"},
    {"callLocDirector", "원장실"},
    {"callLocDrugs", "약제실"},
    {"callLocEliseroom", "엘리스방"},
    {"callLocLaboratory", "연구실"},
    {"callLocLoby", "로비"},
    {"callLocMachine", "기계실"},
    {"callLocNursestation", "간호사실"},
    {"callLocOperating", "수술실"},
    {"callLocParking", "주차장"},
    {"callLocSickroom201", "병실 201호"},
    {"callLocSickroom202", "병실 202호"},
    {"callLocSubdirector", "부원장실"},
    {"callLocWork", "업무실"},
    {"callLocMine", "폐광 갱도"},
}};

enum class CallbackStatus { Registered, NotInThisBuild, Unknown };

constexpr CallbackStatus FindScriptSceneCallback(std::string_view name) {
    for (const ScriptSceneCallback& callback : kScriptSceneCallbacks) {
        if (callback.name == name)
            return callback.registered ? CallbackStatus::Registered : CallbackStatus::NotInThisBuild;
    }
    for (const LocationCallback& location : kLocationCallbacks) {
        if (location.name == name) return CallbackStatus::Registered;
    }
    return CallbackStatus::Unknown;
}

}  // namespace lf
