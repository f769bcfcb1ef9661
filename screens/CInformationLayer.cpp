// The description overlay: its children, the description's line breaks and the fades that open and
// close it.
#include "screens/CInformationLayer.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "screens/ScreenParts.h"

namespace {

// Where the overlay's parts lie (design units from the lower left), so that none leaves the screen or
// covers another: the description in its strip at the bottom, and above it, under the inventory's top
// bar, the detail text in its panel on the left and the detail picture on the right.
constexpr float kStripY = 25;                               // the strip, 160 high
const lf::Rect kDescription(94, 35, 1100, 140);             // three lines of 34, inside the strip
constexpr float kDetailBottom = 195, kDetailTop = 610;      // between the strip and the top bar
constexpr float kPictureRight = 1270, kPictureWidth = 300;  // the detail picture's column
const lf::Rect kDetailText(40, 205, 880, 395);              // inside its panel, which starts at x 10

}  // namespace

CInformationLayer::CInformationLayer(CLayerBase* owner) : CLayerBase("Information"), m_pOwner(owner) {
    setPosition(0, 0);
}

bool CInformationLayer::init() {
    if (!CLayerBase::init()) return false;
    m_pShadow = PictureOrEmpty("common_img_shadow.png");
    m_pShadow->setPosition(640, 360);
    addChild(m_pShadow, -1);
    m_pDescriptionLabel = lf::LabelTTF::create("", "", 34, kDescription.size);
    m_pDescriptionLabel->setAnchorPoint(lf::Vec2(0, 0));
    m_pDescriptionLabel->setPosition(kDescription.origin);
    addChild(m_pDescriptionLabel, 5);
    m_pTextBox = PictureOrEmpty("box_inven_inbox02.png");
    m_pTextBox->setAnchorPoint(lf::Vec2(0, 0));
    m_pTextBox->setPosition(0, kStripY);
    addChild(m_pTextBox, 0);
    m_pExtensionSprite = PictureOrEmpty("item_001.png");
    m_pExtensionSprite->setAnchorPoint(lf::Vec2(1, 1));
    m_pExtensionSprite->setPosition(kPictureRight, kDetailTop);
    addChild(m_pExtensionSprite, 10);
    m_pExtensionBox = PictureOrEmpty("box_inven_inbox03.png");
    m_pExtensionBox->setAnchorPoint(lf::Vec2(0, 0));
    m_pExtensionBox->setPosition(10, kDetailBottom);
    addChild(m_pExtensionBox, 0);
    m_pExtensionLabel = lf::LabelTTF::create("", "", 35, kDetailText.size);
    m_pExtensionLabel->setColor(lf::Color3B{132, 216, 253});
    m_pExtensionLabel->setAnchorPoint(lf::Vec2(0, 0));
    m_pExtensionLabel->setPosition(kDetailText.origin);
    addChild(m_pExtensionLabel, 5);
    for (lf::Node* child : getChildren()) child->setVisible(false);
    setVisible(false);
    return true;
}

std::string CInformationLayer::DescriptionText(const std::string& description) {
    std::string text;
    for (std::size_t i = 0; i < description.size(); ++i) {
        if (description[i] != '\\') {
            text += description[i];
        } else if (i + 1 < description.size() && description[i + 1] == 'n') {
            text += '\n';
            ++i;
        }
    }
    return text;
}

void CInformationLayer::show(const ItemInfoData& item) {
    m_bClosable = false;
    stopAllActions();
    for (lf::Node* child : getChildren()) child->stopAllActions();
    setVisible(true);
    setTouchEnabled(true);
    OpenScreen(m_pOwner);
    m_pShadow->setVisible(true);
    m_pDescriptionLabel->setVisible(true);
    m_pTextBox->setVisible(true);
    m_pDescriptionLabel->setString(DescriptionText(item.information));
    if (!item.extension.spriteName.empty()) {
        visibleExtensionImage(item.extension.spriteName);
    } else {
        m_pExtensionSprite->setVisible(false);
    }
    if (!item.extension.information.empty()) {
        visibleExtensionLable(item.extension.information);
    } else {
        m_pExtensionLabel->setVisible(false);
        m_pExtensionBox->setVisible(false);
    }
    actionVisible();
}

void CInformationLayer::hide() {
    setVisible(false);
    setTouchEnabled(false);
    CloseScreen();
}

void CInformationLayer::OnTouchesBegan(const lf::Vec2&) {
    OnBackKey();
}

void CInformationLayer::OnBackKey() {
    if (m_bClosable) actionInvisible();
}

void CInformationLayer::visibleExtensionImage(const std::string& picture) {
    lf::Texture2D* texture = lf::TextureCache::getInstance()->addImage(picture);
    if (texture == nullptr) {
        lf::Log("Change texture is NULL");
        return;
    }
    m_pExtensionSprite->setTexture(texture);
    const lf::Size size = texture->getContentSize();
    m_pExtensionSprite->setTextureRect(lf::Rect(0, 0, size.width, size.height));
    // A large picture is shown smaller, within its column between the strip and the top bar.
    float scale = 1;
    if (size.width > 0 && size.height > 0)
        scale = std::min({1.0f, kPictureWidth / size.width, (kDetailTop - kDetailBottom) / size.height});
    m_pExtensionSprite->setScale(scale);
    m_pExtensionSprite->setVisible(true);
}

void CInformationLayer::visibleExtensionLable(const std::string& text) {
    m_pExtensionLabel->setString(DescriptionText(text));
    m_pExtensionLabel->setVisible(true);
    m_pExtensionBox->setVisible(true);
}

std::array<lf::Node*, 5> CInformationLayer::FadingParts() const {
    return {m_pDescriptionLabel, m_pTextBox, m_pExtensionSprite, m_pExtensionBox, m_pExtensionLabel};
}

void CInformationLayer::actionVisible() {
    using namespace lf;
    for (Node* node : FadingParts()) {
        node->setOpacity(0);
        node->runAction(FadeIn::create(kFadeSeconds));
    }
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { afterActionVisible(); })));
}

void CInformationLayer::actionInvisible() {
    using namespace lf;
    m_bClosable = false;
    for (Node* node : FadingParts()) node->runAction(FadeOut::create(kFadeSeconds));
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { hide(); })));
}
