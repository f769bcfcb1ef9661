// Drug mixing: the dropper's trips, the falling drops, the beaker's levels and the verdict.
#include "minigames/CDrugMixLayer.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"
#include "screens/CPlayContext.h"
#include "screens/ScreenParts.h"
#include "script/CScriptLayer.h"

namespace {

// Mixes five drops from two bottles and judges the result by how many came from the left one. A
// tap counts its drop at once, turns touch off and starts a sequence on a temporary drop sprite.
// That sequence times everything else: the dropper's trip, the fall, the change of level in the
// beaker and the return of touch. The busy flags both block taps and tell the sequence which
// bottle to visit, so they must be set before it starts. The fifth drop leads to the verdict
// instead of another tap.
const CMiniGameLayer::Frame kFrame = {"CDrugMixLayer", "bgm_miniGame.ogg", "약조합이 완료되었습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

constexpr lf::Vec2 kCentre{0.5f, 0.5f}, kBottomLeft{0, 0}, kBottomCentre{0.5f, 0};
constexpr float kLeftX = 378.88f, kRightX = 908.8f;  // the dropper above each bottle
constexpr float kHighY = 684, kLowY = 360;
constexpr lf::Vec2 kDropStart{640, 468}, kDropEnd{640, 162};
constexpr int kGoodItem = 55, kBadItem = 56;

}  // namespace

CDrugMixLayer::CDrugMixLayer(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CDrugMixLayer::init() {
    if (!CMiniGameLayer::init()) return false;
    initSetting();
    initSpriteApply();
    initScheduleSetting();
    drawNumber();
    return true;
}

void CDrugMixLayer::reset() {
    // The order matters: the counts go to zero first, then the new picture brings a new counter
    // sprite, and only then can drawNumber() put the 0 on it.
    initSetting();
    initSpriteApply();
    drawNumber();
}

void CDrugMixLayer::initSetting() {
    setTouchEnabled(true);
    m_bLeftBusy = false;
    m_bRightBusy = false;
    m_iLeftDrops = 0;
    m_iTotalDrops = 0;
    m_iTarget = 3;
}

void CDrugMixLayer::initSpriteApply() {
    // Removing the old picture also ends whatever its drops and its verdict were still doing.
    newPicture(0, false);
    addSprite("common_img_shadow.png", {640, 360}, kCentre, -1)->setOpacity(128);
    m_pLeftBottle = addSprite("mg6_bottle1.png", {294.4f, 115.2f}, kBottomLeft, 3);
    m_pRightBottle = addSprite("mg6_bottle2.png", {825.6f, 115.2f}, kBottomLeft, 3);
    addSprite("mg6_tube.png", {642.56f, 119.52f}, kBottomCentre, 3);
    addSprite("mg6_table.png", {0, -10.8f}, kBottomLeft, 3);
    m_pDropper = addSprite("mg6_dropping_no.png", {kLeftX, 576}, kCentre, 2);
    m_pDropper->setOpacity(0);
    m_pDropperLiquid = PictureOrEmpty("mg6_dropping_water.png");
    m_pDropperLiquid->setAnchorPoint(kBottomLeft);
    m_pDropperLiquid->setPosition(0, 0);
    m_pDropper->addChild(m_pDropperLiquid, 0);
    // The liquid has its own opacity, so it can appear and vanish apart from the dropper that
    // carries it.
    m_pDropperLiquid->setOpacity(0);
    // The five fill levels lie on the same spot, all invisible at first. Level 1 is at index 0,
    // and actionDrug() fades from one to the next.
    for (int level = 1; level <= 5; ++level) {
        m_pLevel[level - 1] =
            addSprite("mg6_drug_nom0" + std::to_string(level) + ".png", {642.56f, 136.8f}, kBottomCentre, 2);
        m_pLevel[level - 1]->setOpacity(0);
    }
    addSprite("mg6_drugs_touch.png", {371.2f, 237.6f}, kCentre, 4);
    addSprite("mg6_drugs_touch.png", {908.8f, 237.6f}, kCentre, 4);
    m_pCounter = addSprite("mg6_no00.png", {584.96f, 43.2f}, kCentre, 4);
    SetPos(buildCloseMenu({}, kCentre, 100), 1100, 90);
}

void CDrugMixLayer::setTouchEnabled(bool enabled) {
    CLayerBase::setTouchEnabled(enabled);
}

void CDrugMixLayer::drawNumber() {
    showImage(m_pCounter, "mg6_no0" + std::to_string(m_iTotalDrops) + ".png");
}

void CDrugMixLayer::OnTouchesEnded(const lf::Vec2& point) {
    lf::Log("OnTouchesEnded (%f, %f)", point.x, point.y);
    // Stored even when the tap hits no bottle or comes after the fifth drop.
    m_pointLastTouch = point;
    // The beaker is full: its verdict is on its way.
    if (m_iTotalDrops == 5) return;
    if (m_pLeftBottle->boundingBox().containsPoint(point) && !m_bLeftBusy) {
        m_bLeftBusy = true;
        // Touch stays off until resetBool() runs at the end of the drop, so one drop is under way
        // at a time.
        setTouchEnabled(false);
        touchLeftDrug();
    } else if (m_pRightBottle->boundingBox().containsPoint(point) && !m_bRightBusy) {
        m_bRightBusy = true;
        setTouchEnabled(false);
        touchRightDrug();
    }
}

void CDrugMixLayer::touchLeftDrug() {
    lf::Log("touchLeftDrug");
    // Only left drops have a count of their own. With the total fixed at five, the right ones are
    // the remainder.
    ++m_iLeftDrops;
    ++m_iTotalDrops;
    actionSpoid();
}

void CDrugMixLayer::touchRightDrug() {
    lf::Log("touchRightDrug");
    ++m_iTotalDrops;
    actionSpoid();
}

void CDrugMixLayer::actionSpoid() {
    lf::Sprite* drop = addSprite("mg6_water.png", kDropStart, kCentre, 1);
    drop->setOpacity(0);
    // Timeline from the tap: the trip starts at 0 s and the drop begins to fall at 2 s, when the
    // dropper's liquid starts to fade. The splash sounds at 2.6 s, the fall ends at 3 s, and the
    // drop has faded out at 3.25 s, when the callbacks run. resetBool() has to come before
    // checkFinal(): the first switches touch on, and the second switches it off again if this was
    // the fifth drop.
    drop->runAction(lf::Sequence::create(
        {lf::CallFunc::create([this] { m_bLeftBusy ? actionLeft() : actionRight(); }),
         lf::DelayTime::create(2),
         lf::Spawn::create({lf::FadeIn::create(0.5f),
                            lf::Sequence::create(lf::DelayTime::create(0.6f),
                                                 lf::CallFunc::create([this] { actionPlayDropWater(); })),
                            lf::EaseExponentialIn::create(lf::MoveTo::create(1, kDropEnd)),
                            lf::CallFunc::create([this] { actionFadeOutSpoidDrug(); })}),
         lf::FadeOut::create(0.25f), lf::CallFunc::create([this] { actionDrug(); }),
         lf::CallFunc::create([this] { actionFadeOutSpoid(); }),
         lf::CallFunc::create([this] { resetBool(); }), lf::CallFunc::create([this] { checkFinal(); }),
         // Spent drops go, so that nothing piles up in the picture.
         lf::RemoveSelf::create()}));
}

void CDrugMixLayer::actionLeft() {
    tripTo(kLeftX);
}

void CDrugMixLayer::actionRight() {
    tripTo(kRightX);
}

void CDrugMixLayer::tripTo(float x) {
    // The last trip's fade-out may still be running.
    m_pDropper->stopAllActions();
    m_pDropper->setPosition(x, kHighY);
    // Four steps of 0.5 s: fade in above the bottle, go down, come up, move over the beaker at x =
    // 640. The 2 s total must match the delay in actionSpoid(), or the drop would fall before the
    // dropper is back or hang behind it.
    m_pDropper->runAction(lf::Sequence::create(
        {lf::CallFunc::create([this] { actionFadeInSpoid(); }), lf::DelayTime::create(0.5f),
         lf::MoveTo::create(0.5f, {x, kLowY}), lf::CallFunc::create([this] { actionFadeInSpoidDrug(); }),
         lf::MoveTo::create(0.5f, {x, kHighY}), lf::MoveTo::create(0.5f, {640, kHighY})}));
}

void CDrugMixLayer::actionFadeInSpoid() {
    m_pDropper->runAction(lf::FadeIn::create(0.5f));
}

void CDrugMixLayer::actionFadeOutSpoid() {
    m_pDropper->runAction(lf::FadeOut::create(0.5f));
}

void CDrugMixLayer::actionFadeInSpoidDrug() {
    playEffect("fxs_mg7_suckedLiquid.wav");
    // Fades in over the same 0.5 s in which tripTo() lifts the dropper out of the bottle.
    m_pDropperLiquid->runAction(lf::FadeIn::create(0.5f));
}

void CDrugMixLayer::actionFadeOutSpoidDrug() {
    m_pDropperLiquid->runAction(lf::FadeOut::create(0.5f));
}

void CDrugMixLayer::actionPlayDropWater() {
    playEffect("fxs_mg7_dropedLiquid.wav");
}

void CDrugMixLayer::actionDrug() {
    // The total went up at the tap, but the counter and the beaker show it only now that the drop
    // has landed.
    const int n = m_iTotalDrops;
    drawNumber();
    if (n == 1) {
        m_pLevel[0]->runAction(lf::FadeIn::create(1));
    } else if (n >= 2 && n <= 4) {
        // The old level fades out while the new one fades in. With n = 3, index 1 goes and index 2
        // comes.
        m_pLevel[n - 2]->runAction(lf::FadeOut::create(1));
        m_pLevel[n - 1]->runAction(lf::FadeIn::create(1));
    } else if (n == 5) {
        m_pLevel[3]->runAction(lf::FadeOut::create(1));
        // The verdict hangs on the last level's own sequence: 1 s of fading in and 1 s of rest,
        // then checkResult().
        m_pLevel[4]->runAction(lf::Sequence::create(lf::FadeIn::create(1), lf::DelayTime::create(1),
                                                    lf::CallFunc::create([this] { checkResult(); })));
    }
}

void CDrugMixLayer::resetBool() {
    m_bLeftBusy = false;
    m_bRightBusy = false;
    // Closed early, the puzzle lets its drop finish out of sight; its bottles must not take the
    // player's taps meanwhile.
    if (isVisible()) setTouchEnabled(true);
}

void CDrugMixLayer::checkFinal() {
    if (m_iTotalDrops == 5) setTouchEnabled(false);
}

void CDrugMixLayer::checkResult() {
    setTouchEnabled(false);
    // Only the number counts, not the order of the taps: exactly three left drops out of five are
    // good, while two or four are bad.
    if (m_iLeftDrops == m_iTarget) {
        goodMix();
    } else {
        badMix();
    }
}

void CDrugMixLayer::goodMix() {
    lf::Log("goodMix");
    mixed(kGoodItem, {50, 125, 255});
}

void CDrugMixLayer::badMix() {
    lf::Log("badMix");
    mixed(kBadItem, {255, 0, 255});
}

void CDrugMixLayer::mixed(int item, const lf::Color3B& tint) {
    m_pLevel[4]->runAction(lf::TintTo::create(2, tint.r, tint.g, tint.b));
    // Set for the bad mixture as well, since both count as solved.
    m_bSuccess = true;
    playEffect("fxs_mg7_mixedLiquid.wav");
    // The wait runs on the picture, so replacing the picture in reset() also cancels the dialog.
    // The 2 s tint is over before the 3 s are up.
    m_pPicture->runAction(lf::Sequence::create(lf::DelayTime::create(3),
                                               lf::CallFunc::create([this] { popupRechange(nullptr); })));
    // The script variable, such as "item_55", is set before the item is handed out. Without a
    // script layer the item is still given.
    if (m_pScriptLayer != nullptr) m_pScriptLayer->SetVariable("item_" + std::to_string(item), 1);
    // The puzzle resumes the script itself when it closes, not the popup.
    m_play.callItemGetting(item, false);
}

void CDrugMixLayer::popupRechange(lf::Ref* /*sender*/) {
    showSuccessDialog();
}
