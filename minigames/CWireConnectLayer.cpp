// The wiring puzzle's drag, drop and verdict.
#include "minigames/CWireConnectLayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/DrawNode.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

namespace {

const CMiniGameLayer::Frame kFrame = {"WireConnectLayer", "bgm_miniGame.ogg", "연결이 완료 되었습니다.",
                                      "wire_button_ESC_n.png", "wire_button_ESC_p.png"};

// Loose wires and sockets are anchored at their lower-left corner, so getPosition() gives that
// corner. touchBeginWireHeadCheck relies on this when it builds the grab square.
constexpr lf::Vec2 kBottomLeft{0, 0};
constexpr float kWireX = 418.56f, kSocketX = 812.8f;
constexpr float kRowY[3] = {496.8f, 334.8f, 180};
// Side of the square, measured from a loose wire's lower-left corner, in which a touch picks it
// up. For wire 1 it spans x 418.56 to 468.56 and y 496.8 to 546.8.
constexpr float kGrabSize = 50;

// Where the picture of wire w plugged into socket s sits: its anchor and position.
struct Joined {
    lf::Vec2 anchor;
    lf::Vec2 position;
};
// Indexed [wire][socket], both from 0. The left edge stays at x 409.6, while the anchor's y picks
// the edge or middle that is pinned. Wire 1 in socket 3 hangs down from y 554.4, and wire 2 in
// socket 2 is centred on y 361.44.
constexpr Joined kJoined[3][3] = {
    {{{0, 1}, {409.6f, 568.8f}}, {{0, 1}, {409.6f, 558}}, {{0, 1}, {409.6f, 554.4f}}},
    {{{0, 0}, {409.6f, 325.44f}}, {{0, 0.5f}, {409.6f, 361.44f}}, {{0, 1}, {409.6f, 398.88f}}},
    {{{0, 0}, {409.6f, 165.6f}}, {{0, 0}, {409.6f, 169.2f}}, {{0, 0}, {409.6f, 165.6f}}},
};

// The first index whose flag is `value`, or 3 when none is.
int First(const std::array<bool, 3>& flags, bool value) {
    // When nothing matches, find returns end(), whose distance from begin() is 3. Callers must
    // test for 3 before using the result as an index.
    return static_cast<int>(std::find(flags.begin(), flags.end(), value) - flags.begin());
}

}  // namespace

CWireConnectLayer::CWireConnectLayer(CPlayContext& play) : CMiniGameLayer(kFrame, play) {}

bool CWireConnectLayer::init() {
    if (!CMiniGameLayer::init()) return false;
    initSetting();
    initSpriteApply();
    initScheduleSetting();
    initWireSprite();
    return true;
}

void CWireConnectLayer::reset() {
    initSetting();
    initSpriteApply();
}

void CWireConnectLayer::initSetting() {
    m_bDragging = false;
    m_bDragged = {};
    m_bConnected = {};
    m_bSelected = {};
    m_bOccupied = {};
    m_bDone = {};
    // Each code is 10 x wire + socket, so 23 means wire 2 in socket 3. The zeros in m_iValue can't
    // match one, as real codes run from 11 to 33.
    m_iAnswer = {12, 23, 31};
    m_iValue = {};
}

void CWireConnectLayer::initSpriteApply() {
    newPicture(-1, true);
    addSprite("wire_background.png", {640, 360}, {0.5f, 0.5f}, 1);
    // Reassigning the pointers matters on a restart: m_pWire may still point to joined pictures
    // from the last attempt.
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        m_pWire[i] = addSprite("wire_wire" + number + "_0.png", {kWireX, kRowY[i]}, kBottomLeft, 3, 101 + i);
        m_pSocket[i] = addSprite("wire_socket" + number + ".png", {kSocketX, kRowY[i]}, kBottomLeft, 3);
    }
    buildCloseMenu({960, 549.36f}, kBottomLeft, 2, m_pPicture);
}

void CWireConnectLayer::OnTouchesBegan(const lf::Vec2& point) {
    m_pointLineStart = point;
    touchBeginWireHeadCheck(point);
}

void CWireConnectLayer::touchBeginWireHeadCheck(const lf::Vec2& point) {
    for (int i = 0; i < 3; ++i) {
        const lf::Vec2 corner = m_pWire[i]->getPosition();
        // A connected wire is skipped because m_pWire[i] is then its joined picture, whose
        // position no longer marks a grab corner.
        if (m_bConnected[i] || !lf::Rect(corner.x, corner.y, kGrabSize, kGrabSize).containsPoint(point))
            continue;
        m_bDragged[i] = true;
        m_bDragging = true;
        // The line starts from the middle of the grab square, not from the finger: (443.56, 521.8)
        // for wire 1.
        m_pointLineStart = corner + lf::Vec2(kGrabSize / 2, kGrabSize / 2);
        // Until the finger moves the line has no length, rather than reaching to where the last drag
        // ended.
        m_pointLineEnd = m_pointLineStart;
        return;
    }
}

void CWireConnectLayer::OnTouchesMoved(const lf::Vec2& point) {
    // Stored even when no wire is held; draw() ignores it until m_bDragging is set.
    m_pointLineEnd = point;
}

void CWireConnectLayer::draw(lf::Renderer* /*renderer*/) {
    if (!m_bDragging) return;
    const lf::Color4B red{255, 0, 0, 255};
    lf::DrawNode::drawLinesNow({{m_pointLineStart, red}, {m_pointLineEnd, red}}, 2.5f,
                               lf::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void CWireConnectLayer::OnTouchesEnded(const lf::Vec2& point) {
    // Occupancy is tested here because touchEndSocketCheck looks only at the position. A drop on a
    // filled socket leaves the wire loose.
    bool counts = false;
    for (int i = 0; i < 3; ++i)
        counts = counts || (!m_bOccupied[i] && m_pSocket[i]->boundingBox().containsPoint(point));
    if (m_bDragging && counts) {
        // The order matters: the socket is selected, the connection produces a code, the code goes
        // into the first slot not yet done, and only then is that slot marked done. Marking before
        // saving would shift the codes by one slot and lose the third.
        touchEndSocketCheck(point);
        touchEndSocketConnectCheck();
        touchEndValueSave();
        touchEndConnectCheck();
        touchEndValueResult();
    }
    // Runs after a missed drop too, so the line disappears and the next drag starts with no wire
    // or socket selected.
    touchEndSelectResetting();
}

void CWireConnectLayer::touchEndSocketCheck(const lf::Vec2& point) {
    for (int i = 0; i < 3; ++i) {
        if (m_pSocket[i]->boundingBox().containsPoint(point)) {
            m_bSelected[i] = true;
            return;
        }
    }
}

void CWireConnectLayer::touchEndSocketConnectCheck() {
    const int w = First(m_bDragged, true);
    const int s = First(m_bSelected, true);
    if (w == 3 || s == 3 || m_bOccupied[s]) return;
    lf::Log("%d_%d socket select", w + 1, s + 1);
    // Must come before m_pWire[w] is replaced, since actionWireFade acts on whatever picture that
    // entry holds. The second call below therefore fades in the joined picture.
    actionWireFade(w + 1, false);  // the loose wire stays, invisible
    const Joined& at = kJoined[w][s];
    m_pWire[w] = addSprite("wire_wire" + std::to_string(w + 1) + "_" + std::to_string(s + 1) + ".png",
                           at.position, at.anchor, 2, 101 + w);
    m_pWire[w]->setOpacity(0);
    actionWireFade(w + 1, true);
    m_bConnected[w] = true;
    m_bOccupied[s] = true;
    m_iLastCode = 10 * (w + 1) + (s + 1);
}

void CWireConnectLayer::touchEndValueSave() {
    const int connection = First(m_bDone, false);
    if (connection < 3) m_iValue[connection] = m_iLastCode;
    lf::Log("Value 1 값 : %d", m_iValue[0]);
    lf::Log("Value 2 값 : %d", m_iValue[1]);
    lf::Log("Value 3 값 : %d", m_iValue[2]);
}

void CWireConnectLayer::touchEndConnectCheck() {
    const int connection = First(m_bDone, false);
    if (connection < 3) m_bDone[connection] = true;
}

void CWireConnectLayer::touchEndValueResult() {
    // No verdict before the third connection, so a wrong first or second one goes unannounced.
    if (!m_bDone[2]) return;
    // Looks for each answer anywhere in the values, so the order of connecting is free: 31, 12, 23
    // passes, while 11, 23, 32 fails because 12 is absent.
    const bool right = std::all_of(m_iAnswer.begin(), m_iAnswer.end(), [this](int code) {
        return std::find(m_iValue.begin(), m_iValue.end(), code) != m_iValue.end();
    });
    if (right) {
        lf::Log("정답입니다!");
        showSuccessDialog();
    } else {
        lf::Log("틀렸습니다!");
        showFailDialog();
    }
}

void CWireConnectLayer::touchEndSelectResetting() {
    m_bDragged = {};
    m_bSelected = {};
    m_bDragging = false;
}

void CWireConnectLayer::actionWireFade(int wire, bool in) {
    // FadeIn and FadeOut are different pointer types; the cast gives both branches a common one.
    m_pWire[wire - 1]->runAction(in ? static_cast<lf::FiniteTimeAction*>(lf::FadeIn::create(0.5f))
                                    : lf::FadeOut::create(0.5f));
}

void CWireConnectLayer::popupRechange(lf::Ref* /*sender*/) {
    lf::Log("게임 설정 초기화");
    initSetting();
    initSpriteApply();
}
