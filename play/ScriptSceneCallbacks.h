// The names of the callbacks the play scene offers to scripts ("함수호출"), in registration order, and
// the texts of its location callbacks. The play scene registers from these tables and the script linter
// checks callback names against them, so the two cannot drift apart.
#pragma once

#include <array>
#include <string_view>

namespace lf {

// Every named callback of the play scene except the thirty locations, in registration order.
inline constexpr std::array<std::string_view, 20> kScriptSceneCallbacks = {
    "callBox",         "callDarkRoom",    "callDrugMix",     "callKick",       "callLockPick",
    "callSafeButton1", "callSafeButton2", "callSafeButton3", "callSafeDial",   "callSpot_the_Difference",
    "callWheelFit",    "callWireConnect", "callItemGetting", "callGameOver",   "callMainMenu",
    "callVibration1",  "callVibration2",  "callVibration3",  "callVibration4", "callVibration5",
};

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

// Items that a callback's screen puts into the inventory by itself (the drug mixing's good and bad
// mixture, CDrugMixLayer), so that the linter counts them as given by a story that calls it.
struct CallbackItem {
    std::string_view callback;
    int item;
};
inline constexpr std::array<CallbackItem, 2> kCallbackItems = {{{"callDrugMix", 55}, {"callDrugMix", 56}}};

constexpr bool IsScriptSceneCallback(std::string_view name) {
    for (std::string_view callback : kScriptSceneCallbacks) {
        if (callback == name) return true;
    }
    for (const LocationCallback& location : kLocationCallbacks) {
        if (location.name == name) return true;
    }
    return false;
}

}  // namespace lf
