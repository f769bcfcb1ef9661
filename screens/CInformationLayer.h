// The inventory's description overlay: the item's description (with "\n" line breaks) in a box at the
// bottom and, when the catalog has one, its detail picture and text. It fades in, and the first touch
// after the fade closes it.
#pragma once

#include <string>

#include "data/CItemInfoManager.h"
#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Sprite;
}  // namespace lf

class CInformationLayer : public CLayerBase {
public:
    static constexpr float kFadeSeconds = 0.3f;

    explicit CInformationLayer(CLayerBase* owner);

    bool init() override;
    void show(const ItemInfoData& item);
    void hide();
    void OnTouchesBegan(const lf::Vec2& point) override;
    // Closes the overlay as a touch does: once it has faded in.
    void OnBackKey() override;
    void visibleExtensionImage(const std::string& picture);
    void visibleExtensionLable(const std::string& text);
    void actionVisible();
    void afterActionVisible() { m_bClosable = true; }
    void actionInvisible();

    // A description as the label shows it: backslash-n becomes a line break, any other backslash goes.
    static std::string DescriptionText(const std::string& description);

    lf::LabelTTF* GetDescriptionLabel() const { return m_pDescriptionLabel; }
    lf::Sprite* GetTextBox() const { return m_pTextBox; }
    lf::Sprite* GetExtensionSprite() const { return m_pExtensionSprite; }
    lf::LabelTTF* GetExtensionLabel() const { return m_pExtensionLabel; }
    bool IsClosable() const { return m_bClosable; }

private:
    CLayerBase* m_pOwner;                         // borrowed: its touch is off while the overlay shows
    lf::Sprite* m_pShadow = nullptr;              // child
    lf::LabelTTF* m_pDescriptionLabel = nullptr;  // child
    lf::Sprite* m_pTextBox = nullptr;             // child
    lf::Sprite* m_pExtensionSprite = nullptr;     // child
    lf::LabelTTF* m_pExtensionLabel = nullptr;    // child
    bool m_bClosable = false;
};
