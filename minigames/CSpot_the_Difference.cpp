// Spot the difference: the pictures, the five hit areas, lives and the blink of found marks on a miss.
#include "minigames/CSpot_the_Difference.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Menu.h"
#include "engine/core/Sprite.h"
#include "framework/SetPos.h"
#include "screens/ScreenParts.h"

namespace {

const CMiniGameLayer::Frame kFrame = {"Spot_the_Difference", "bgm_miniGame.ogg", "모두 찾았습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

constexpr int kPictureZ = 1, kMarkZ = 11, kLifeZ = 15, kCloseZ = 100;
constexpr float kAreaSize = 100;
constexpr float kResultDelay = 0.6f;
// Where each mark's top-left corner lies, from the top left: all on the right picture.
constexpr lf::Vec2 kMarkAt[CSpot_the_Difference::kDifferences] = {
    {815, 136}, {744, 317}, {1075, 345}, {796, 594}, {1164, 574}};
constexpr lf::Vec2 kLifeAt[CSpot_the_Difference::kLives] = {{525, 25}, {612, 25}, {699, 25}};

lf::Sprite* Picture(lf::Node* parent, const char* file, float x, float y, int z) {
    lf::Sprite* sprite = PictureOrEmpty(file);
    SetPos(sprite, x, y);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

CSpot_the_Difference::CSpot_the_Difference(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CSpot_the_Difference::init() {
    if (!CMiniGameLayer::init()) return false;
    m_pLeft = Picture(this, "Mg10_picture_left.jpg", 0, 84, kPictureZ);
    m_pRight = Picture(this, "Mg10_picture_right.jpg", 640, 84, kPictureZ);
    for (int i = 0; i < kLives; ++i)
        m_pLifeSign[i] = Picture(this, "Mg10_sign_fail.png", kLifeAt[i].x, kLifeAt[i].y, kLifeZ);
    lf::MenuItemImage* close = buildCloseMenu({0, 0}, {0.5f, 0.5f}, kCloseZ);
    SetPos(close, 1200, 10);
    initCorrectData();
    return true;
}

void CSpot_the_Difference::start(lf::Ref* /*sender*/) {
    initIncorrect();
    initCorrectData();
    m_iLives = kLives;
    m_iHit = -1;
}

void CSpot_the_Difference::initIncorrect() {
    for (lf::Sprite* sign : m_pLifeSign) sign->setVisible(true);
}

// Serves the first build and every retry. The mark is made first because the hit area is computed
// from its position: 50 to each side of it, giving 100 x 100.
void CSpot_the_Difference::initCorrectData() {
    for (int i = 0; i < kDifferences; ++i) {
        CorrectData& data = m_correct[i];
        createPieceImage(data.mark, "Mg10_sing_correct.png", kMarkAt[i]);
        const lf::Vec2 centre = data.mark->getPosition();
        data.rect = lf::Rect(centre.x - kAreaSize / 2, centre.y - kAreaSize / 2, kAreaSize, kAreaSize);
        data.found = false;
        // Visibility follows `found`; actionIncorrect relies on it to choose which marks blink.
        data.mark->setVisible(false);
    }
}

void CSpot_the_Difference::createPieceImage(lf::Sprite*& sprite, const char* image,
                                            const lf::Vec2& position) {
    // The pointer is passed by reference so that it can be replaced here. The old mark leaves the
    // layer first; otherwise each retry would leave another circle behind.
    if (sprite != nullptr) sprite->removeFromParentAndCleanup(true);
    sprite = Picture(this, image, position.x, position.y, kMarkZ);
}

void CSpot_the_Difference::OnTouchesBegan(const lf::Vec2& point) {
    // Touches on the left picture or beside both are no guesses.
    if (!m_pRight->boundingBox().containsPoint(point)) return;
    // Stored before the branch because actionCorrect uses m_iHit as its index and may only run
    // when it is not -1.
    m_iHit = checkCorrectRect(point);
    if (m_iHit >= 0) {
        actionCorrect();
    } else {
        actionIncorrect();
    }
}

int CSpot_the_Difference::checkCorrectRect(const lf::Vec2& point) const {
    for (int i = 0; i < kDifferences; ++i) {
        if (m_correct[i].rect.containsPoint(point)) return i;
    }
    return -1;
}

void CSpot_the_Difference::actionCorrect() {
    playEffect("fxs_mg11_correctTouch.wav");
    CorrectData& data = m_correct[m_iHit];
    // Touching a found difference again plays the sound but costs no life, and leaving here keeps
    // the win from being scheduled a second time.
    if (data.found) return;
    data.found = true;
    data.mark->setVisible(true);
    if (!checkAllFind()) return;
    lf::Log("Game Clear");
    // Touch goes off at once, not with the dialog: during the 0.6 seconds in which the last circle
    // can be seen, a further touch could otherwise cost a life or schedule another result.
    setTouchEnabled(false);
    runAction(lf::Sequence::create(lf::DelayTime::create(kResultDelay),
                                   lf::CallFunc::create([this] { showSuccessDialog(); })));
}

void CSpot_the_Difference::actionIncorrect() {
    playEffect("fxs_mg11_wrongTouch.wav");
    // Lowered before anything else, since both the choice between blink and defeat and
    // changeIncorrectCount at the end work with the new number.
    --m_iLives;
    if (m_iLives > 0) {
        for (const CorrectData& data : m_correct) {
            if (!data.mark->isVisible()) continue;
            // A second miss may come while the last blink still runs; stopping it keeps two fades
            // from working on the same mark. The new blink ends with a fade in, so the mark stays
            // visible.
            data.mark->stopAllActions();
            data.mark->runAction(lf::Sequence::create(lf::FadeOut::create(0.05f), lf::FadeIn::create(0.1f)));
        }
    } else {
        lf::Log("Game Fail");
        setTouchEnabled(false);
        runAction(lf::Sequence::create(lf::DelayTime::create(kResultDelay),
                                       lf::CallFunc::create([this] { showFailDialog(); })));
    }
    changeIncorrectCount();
}

void CSpot_the_Difference::changeIncorrectCount() {
    // The signs go out from the highest index down: with 2 lives left, signs 0 and 1 stay and sign
    // 2 is hidden; with 0 all are hidden.
    for (int i = 0; i < kLives; ++i) m_pLifeSign[i]->setVisible(i < m_iLives);
}

bool CSpot_the_Difference::checkAllFind() const {
    for (const CorrectData& data : m_correct) {
        if (!data.found) return false;
    }
    return true;
}
