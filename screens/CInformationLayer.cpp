// The description overlay: its children, the description's line breaks and the fades that open and
// close it.
#include "screens/CInformationLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "screens/ScreenParts.h"

CInformationLayer::CInformationLayer(CLayerBase* owner) : CLayerBase("Information"), m_pOwner(owner) {
    setPosition(0, 0);
}

bool CInformationLayer::init() {
    if (!CLayerBase::init()) return false;
    m_pShadow = PictureOrEmpty("common_img_shadow.png");
    m_pShadow->setPosition(640, 360);
    addChild(m_pShadow, -1);
    m_pDescriptionLabel = lf::LabelTTF::create("", "", 34, lf::Size(1100, 153));
    m_pDescriptionLabel->setAnchorPoint(lf::Vec2(0, 0));
    m_pDescriptionLabel->setPosition(94, 3);
    addChild(m_pDescriptionLabel, 5);
    m_pTextBox = PictureOrEmpty("box_inven_inbox02.png");
    m_pTextBox->setAnchorPoint(lf::Vec2(0, 0));
    m_pTextBox->setPosition(0, 25);
    addChild(m_pTextBox, 0);
    m_pExtensionSprite = PictureOrEmpty("item_001.png");
    m_pExtensionSprite->setAnchorPoint(lf::Vec2(1, 1));
    m_pExtensionSprite->setPosition(1270, 623);
    addChild(m_pExtensionSprite, 10);
    m_pExtensionLabel = lf::LabelTTF::create("", "", 35, lf::Size(620, 463));
    m_pExtensionLabel->setColor(lf::Color3B{132, 216, 253});
    m_pExtensionLabel->setAnchorPoint(lf::Vec2(0, 0));
    m_pExtensionLabel->setPosition(94, 160);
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
        m_pTextBox->setPosition(0, 25);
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
    m_pExtensionSprite->setTextureRect(
        lf::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
    m_pExtensionSprite->setVisible(true);
}

void CInformationLayer::visibleExtensionLable(const std::string& text) {
    m_pExtensionLabel->setString(DescriptionText(text));
    m_pExtensionLabel->setVisible(true);
    m_pTextBox->setPosition(0, 590);
}

void CInformationLayer::actionVisible() {
    using namespace lf;
    for (Node* node : {static_cast<Node*>(m_pDescriptionLabel), static_cast<Node*>(m_pTextBox),
                       static_cast<Node*>(m_pExtensionSprite), static_cast<Node*>(m_pExtensionLabel)}) {
        node->setOpacity(0);
        node->runAction(FadeIn::create(kFadeSeconds));
    }
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { afterActionVisible(); })));
}

void CInformationLayer::actionInvisible() {
    using namespace lf;
    m_bClosable = false;
    for (Node* node : {static_cast<Node*>(m_pDescriptionLabel), static_cast<Node*>(m_pTextBox),
                       static_cast<Node*>(m_pExtensionSprite), static_cast<Node*>(m_pExtensionLabel)})
        node->runAction(FadeOut::create(kFadeSeconds));
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { hide(); })));
}
