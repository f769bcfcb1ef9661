// The light-button safe's toggles, its check after every touch and the opening sequence.
#include "minigames/CSafeButton2Layer.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

namespace {

// Runs a puzzle of twelve toggle buttons that is solved when exactly the buttons in kAnswer are
// lit. OnTouchesEnded flips an entry of m_bLit, actionButtonChange brings the picture and
// m_iLitCount into line with it, and resultCheck then compares both with the answer. A solved
// board switches touch off and plays the lamps, and winGame opens the dialog afterwards.
const CMiniGameLayer::Frame kFrame = {"CSafeButton2Layer", "bgm_miniGame.ogg", "금고가 열렸습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

constexpr float kColumnX[4] = {623.36f, 733.44f, 843.52f, 953.6f};
constexpr float kRowY[3] = {396, 288, 180};
// Which button sits in each row and column.
constexpr int kGrid[3][4] = {{1, 2, 3, 10}, {4, 5, 6, 11}, {7, 8, 9, 0}};
// The order of pressing does not matter. m_iTargetCount must equal the number of entries here,
// six.
constexpr int kAnswer[] = {0, 2, 3, 4, 9, 10};
constexpr lf::Vec2 kLampPosition{793.6f, 532.8f};
constexpr lf::Vec2 kCentre{0.5f, 0.5f};

// Button 4 gives "mg8_btn_no4n_s.png" when lit and "mg8_btn_no4n.png" when dark.
std::string ButtonImage(int button, bool lit) {
    return "mg8_btn_no" + std::to_string(button) + (lit ? "n_s.png" : "n.png");
}

}  // namespace

CSafeButton2Layer::CSafeButton2Layer(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CSafeButton2Layer::init() {
    if (!CMiniGameLayer::init()) return false;
    initSetting();
    initSpriteApply();
    initScheduleSetting();
    return true;
}

void CSafeButton2Layer::reset() {
    initSetting();
    initSpriteApply();
}

void CSafeButton2Layer::initSetting() {
    lf::Log("initSetting");
    m_bLit = {};
    m_iLitCount = 0;
    m_iTargetCount = 6;
}

void CSafeButton2Layer::initSpriteApply() {
    newPicture(0, true);
    addSprite("mg8_bg.png", {640, 360}, kCentre, 1);
    m_pLock = addSprite("mg8_img_lock.png", kLampPosition, kCentre, 1);
    m_pOpen = addSprite("mg8_img_open.png", kLampPosition, kCentre, 1);
    m_pOpen->setOpacity(0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Sprites are stored by button number, not by place: row 0, column 3 fills
            // m_pButton[10]. m_bLit and kAnswer use the same numbers.
            const int button = kGrid[row][column];
            m_pButton[button] =
                addSprite(ButtonImage(button, false), {kColumnX[column], kRowY[row]}, kCentre, 1);
        }
    }
    buildCloseMenu({1088, 592.56f}, kCentre, 2, m_pPicture);
}

void CSafeButton2Layer::OnTouchesEnded(const lf::Vec2& point) {
    m_pointLastTouch = point;
    for (int button = 0; button < 12; ++button) {
        if (m_pButton[button]->boundingBox().containsPoint(point)) {
            // Flipped before the call, because actionButtonChange reads the new state to choose
            // sound, picture and count.
            m_bLit[button] = !m_bLit[button];
            actionButtonChange(button);
            break;
        }
    }
    resultCheck();
    lf::Log("%d", m_iLitCount);
}

void CSafeButton2Layer::actionButtonChange(int button) {
    const bool lit = m_bLit[button];
    playEffect(lit ? "fxs_mg8_pushedBtnLightOn.wav" : "fxs_mg8_pushedBtnLightOff.wav");
    showImage(m_pButton[button], ButtonImage(button, lit));
    m_iLitCount += lit ? 1 : -1;
}

// Both tests are needed: the loop proves that the six answers are lit, the count that nothing else
// is. The six plus button 1 make 7, so the safe stays shut.
void CSafeButton2Layer::resultCheck() {
    for (int button : kAnswer) {
        if (!m_bLit[button]) return;
    }
    if (m_iLitCount != m_iTargetCount) return;
    actionWinChangeLED();
    // Keeps further touches from changing the board or starting the lamps again; the close button
    // goes dead with it.
    setTouchEnabled(false);
}

void CSafeButton2Layer::actionWinChangeLED() {
    using namespace lf;
    m_pLock->runAction(FadeOut::create(0.5f));
    // Blinks twice and stays lit.
    m_pOpen->runAction(Sequence::create({FadeIn::create(0.5f), FadeOut::create(0.5f), FadeIn::create(0.5f),
                                         FadeOut::create(0.5f), FadeIn::create(0.5f)}));
    // The five lamp fades take 2.5 s, so the open lamp stays lit for another 1.5 s before the
    // dialog.
    runAction(Sequence::create({DelayTime::create(4.0f), CallFunc::create([this] { winGame(); })}));
}

void CSafeButton2Layer::winGame() {
    lf::Log("이겼을 때의 내용을 여기에 넣으면 됩니다.");
    showSuccessDialog();
}
