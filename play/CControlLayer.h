// The play scene's heads-up layer ("ItemUse"). This build has its location box: the script's location
// callbacks show a place name that fades in and out at the top of the screen. The buttons, the item in
// use, the automatic save and the back-key dialog come with the screens they open.
#pragma once

#include <string>

#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Sprite;
}  // namespace lf

class CScriptScene;

class CControlLayer : public CLayerBase {
public:
    explicit CControlLayer(CScriptScene* scene);

    bool init() override;
    // Shows `name` in the location box: the box fades in after 1 s and the text after 1.3 s, both stay
    // 1.2 s and fade out over 0.3 s.
    void showLocation(const std::string& name);

    lf::Sprite* GetLocationBox() const { return m_pLocationBox; }
    lf::LabelTTF* GetLocationLabel() const { return m_pLocationLabel; }

private:
    lf::Sprite* m_pLocationBox = nullptr;      // child; null when its picture is missing
    lf::LabelTTF* m_pLocationLabel = nullptr;  // child
    CScriptScene* m_pScene;                    // borrowed: the owning play scene
};
