// The credits' pages, each shown by two sprites that get the page's pictures, and the way out.
#include "screens/CEndingCredit.h"

#include <cstdio>

#include "data/CSoundManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "framework/SceneSwitch.h"
#include "framework/SetPos.h"
#include "screens/ScreenParts.h"

namespace {

// Gives `sprite` the picture `file` whole and transparent, ready to fade in; hides it when the picture
// is missing, so the page shows only what it has.
void ShowPagePicture(lf::Sprite* sprite, const char* file) {
    lf::Texture2D* texture = lf::TextureCache::getInstance()->addImage(file);
    sprite->removeAllChildrenWithCleanup(true);
    if (texture == nullptr) {
        sprite->setVisible(false);
        return;
    }
    sprite->setVisible(true);
    sprite->setTexture(texture);  // the whole picture
    sprite->setOpacity(0);
}

}  // namespace

CEndingCredit::CEndingCredit(CLayerBase* owner) : CLayerBase("EndingCredit"), m_pOwner(owner) {
    setPosition(0, 0);
    setAnchorPoint({0, 0});
}

CEndingCredit::~CEndingCredit() = default;

bool CEndingCredit::init() {
    if (!CLayerBase::init()) return false;
    m_pBackground = PictureOrEmpty("ending_img_background.jpg");
    m_pBackground->setAnchorPoint({0, 0});
    m_pBackground->setPosition(0, 0);
    addChild(m_pBackground, -1);
    m_pName = lf::Sprite::create();
    m_pName->setPosition(640, 360);
    addChild(m_pName, 0);
    m_pCredit = lf::Sprite::create();
    // Placed while still empty, so its centre lands at (640, 550) whatever size the pictures have.
    SetPos(m_pCredit, 640, 170);
    addChild(m_pCredit, 0);
    m_pSoundManager = CSoundManager::getInstance();
    return true;
}

void CEndingCredit::show() {
    OpenScreen(m_pOwner);
    setVisible(true);
    setTouchEnabled(true);
    m_iPage = -1;
    start();
}

void CEndingCredit::start() {
    actionNextPage();
}

void CEndingCredit::actionNextPage() {
    using namespace lf;
    ++m_iPage;
    if (m_iPage == kPages) {
        goToMainMenu();
        return;
    }
    char file[64];
    std::snprintf(file, sizeof file, "ending_img_credit_name_%02d.png", m_iPage);
    ShowPagePicture(m_pName, file);
    std::snprintf(file, sizeof file, "ending_img_credit_img_%02d.png", m_iPage);
    ShowPagePicture(m_pCredit, file);
    // 0.3 s in, 1.4 s on screen, 0.3 s out: the page's 2 s.
    for (Sprite* picture : {m_pName, m_pCredit})
        picture->runAction(
            Sequence::create(FadeIn::create(0.3f), DelayTime::create(1.4f), FadeOut::create(0.3f)));
    runAction(
        Sequence::create(DelayTime::create(kPageSeconds), CallFunc::create([this] { actionNextPage(); })));
}

void CEndingCredit::goToMainMenu() {
    m_pSoundManager->stopEffectSound();
    m_pSoundManager->stopBGM();
    SwitchToTitleScene();
}

void CEndingCredit::OnTouchesBegan(const lf::Vec2& /*point*/) {}
void CEndingCredit::OnTouchesMoved(const lf::Vec2& /*point*/) {}
void CEndingCredit::OnTouchesEnded(const lf::Vec2& /*point*/) {}
