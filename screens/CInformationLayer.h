// The inventory's description overlay: the item's description (with "\n" line breaks) in a strip at the
// bottom and, when the catalog has them, its detail text in a panel above it and its detail picture on
// the right. It fades in, and the first touch after the fade closes it.
#pragma once

#include <array>
#include <string>

#include "data/CItemInfoManager.h"
#include "framework/CLayerBase.h"

namespace lf {
class LabelTTF;
class Node;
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
    lf::Sprite* GetExtensionBox() const { return m_pExtensionBox; }
    lf::LabelTTF* GetExtensionLabel() const { return m_pExtensionLabel; }
    bool IsClosable() const { return m_bClosable; }

private:
    // What fades in and out: the texts, their boxes and the detail picture.
    std::array<lf::Node*, 5> FadingParts() const;

    CLayerBase* m_pOwner;                         // borrowed: its touch is off while the overlay shows
    lf::Sprite* m_pShadow = nullptr;              // child
    lf::LabelTTF* m_pDescriptionLabel = nullptr;  // child
    lf::Sprite* m_pTextBox = nullptr;             // child
    lf::Sprite* m_pExtensionSprite = nullptr;     // child
    lf::Sprite* m_pExtensionBox = nullptr;        // child: the panel behind the detail text
    lf::LabelTTF* m_pExtensionLabel = nullptr;    // child
    bool m_bClosable = false;
};
