// The scroll list: geometry of the entries and the bar, tap versus drag, the glide after release, and
// drawing that visits only the entries inside the window.
#include "screens/CScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"

namespace {

constexpr int kEntryZ = 1;
constexpr int kHighlightZ = 0;
constexpr int kHighlightTag = 0;
// The bar's caps are 4 units tall, its body one pixel row stretched; it sits 5 units in from the right.
constexpr float kCap = 4;
constexpr float kBarInset = 5;
constexpr float kBarShow = 0.2f;
constexpr float kBarFade = 0.2f;
constexpr const char* kBarPieces[] = {"ScrollTop", "ScrollMiddle", "ScrollBottom"};

float EntryTop(const lf::Node* node) {
    return node->getPositionY();
}
float EntryHeight(const lf::Node* node) {
    return node->getContentSize().height;
}

// The content node: entries hang from its origin downwards in the order they were added, so the ones
// inside the window are a contiguous run found by bisection.
class ScrollContentNode : public lf::Node {
public:
    void setWindowHeight(float height) { windowHeight_ = height; }

    void visit(lf::Renderer* renderer) override {
        if (!isVisible() || renderer == nullptr) return;
        renderer->pushMatrix();
        renderer->multiplyMatrix(nodeToParentTransform());
        const std::vector<lf::Node*>& kids = getChildren();
        auto entries = std::partition_point(kids.begin(), kids.end(),
                                            [](const lf::Node* n) { return n->getZOrder() < kEntryZ; });
        auto entriesEnd = std::partition_point(entries, kids.end(),
                                               [](const lf::Node* n) { return n->getZOrder() == kEntryZ; });
        for (auto it = kids.begin(); it != entries; ++it) (*it)->visit(renderer);
        const float y = getPositionY(), height = windowHeight_;
        auto first = std::partition_point(entries, entriesEnd, [&](const lf::Node* n) {
            return EntryTop(n) - EntryHeight(n) + y >= height;  // wholly above the window
        });
        for (auto it = first; it != entriesEnd && EntryTop(*it) + y > 0; ++it) (*it)->visit(renderer);
        for (auto it = entriesEnd; it != kids.end(); ++it) (*it)->visit(renderer);
        renderer->popMatrix();
    }

private:
    float windowHeight_ = 0;
};

}  // namespace

CScrollLayer::CScrollLayer() : CLayerBase("ScrollLayer") {}

CScrollLayer::~CScrollLayer() = default;

bool CScrollLayer::init() {
    if (!CLayerBase::init()) return false;
    setTouchEnabled(true);
    auto* content = new ScrollContentNode();
    content->autorelease();
    content->setAnchorPoint(lf::Vec2(0, 1));
    content->setPosition(0, 0);
    AddNode("Node", content, 0);
    // The pieces of "scroll.png": top cap in rows 0-3, one body row 4, bottom cap in rows 5-8. Without
    // the picture the list simply has no bar.
    const struct {
        const char* name;
        lf::Rect rect;
        int z;
    } pieces[] = {{"ScrollBottom", lf::Rect(0, 5, 10, 4), 1},
                  {"ScrollMiddle", lf::Rect(0, 4, 10, 1), 2},
                  {"ScrollTop", lf::Rect(0, 0, 10, 4), 2}};
    for (const auto& piece : pieces) {
        lf::Sprite* sprite = lf::Sprite::create("scroll.png", piece.rect);
        if (sprite == nullptr) continue;
        sprite->setAnchorPoint(lf::Vec2(1, 0));
        sprite->setPosition(0, 0);
        sprite->setOpacity(0);
        AddNode(piece.name, sprite, piece.z);
    }
    return true;
}

lf::Node* CScrollLayer::GetContentNode() const {
    return GetNode("Node");
}

void CScrollLayer::SetScrollRect(const lf::Rect& rect) {
    m_rectScroll = rect;
    const float w = rect.size.width, h = rect.size.height;
    setPosition(rect.origin);
    SetVisitRect(lf::Rect(0, 0, w, h));
    if (lf::Node* content = GetContentNode()) {
        content->setPosition(0, h);
        static_cast<ScrollContentNode*>(content)->setWindowHeight(h);
    }
    if (lf::Node* bottom = GetNode("ScrollBottom")) bottom->setPosition(w - kBarInset, 0);
    if (lf::Node* middle = GetNode("ScrollMiddle")) {
        middle->setPosition(w - kBarInset, kCap);
        middle->setScaleY(h - 2 * kCap);
    }
    if (lf::Node* top = GetNode("ScrollTop")) top->setPosition(w - kBarInset, h - kCap);
}

void CScrollLayer::AddScrollButton(lf::Node* node, const lf::Color4B& colour, std::int32_t value) {
    lf::Node* content = GetContentNode();
    if (node == nullptr || content == nullptr) return;
    auto entry = std::make_unique<ScrollButtonNode>();
    entry->kind = SCROLL_NODE_BUTTON;
    entry->value = value;
    entry->tag = m_iNextEntryTag;
    entry->colour = colour;
    node->setAnchorPoint(lf::Vec2(0, 1));
    node->setPosition(0, -m_fContentHeight);
    content->addChild(node, kEntryZ, m_iNextEntryTag++);
    m_listEntries.push_back(std::move(entry));
    m_listEntryNodes.push_back(node);
    m_fContentHeight += EntryHeight(node);
    reinitScroll();
}

bool CScrollLayer::IsOnEntry(const lf::Node* node, const lf::Vec2& point) const {
    const float local = point.y - m_rectScroll.origin.y;
    const float top = EntryTop(node) + GetContentNode()->getPositionY();
    return top - EntryHeight(node) < local && local < top;
}

bool CScrollLayer::ScrollBy(float dy) {
    lf::Node* content = GetContentNode();
    const float height = m_rectScroll.size.height;
    float y = content->getPositionY() + dy;
    bool atEnd = true;
    if (y > m_fContentHeight) {
        y = m_fContentHeight;
    } else if (y < height) {
        y = height;
    } else {
        atEnd = false;
    }
    content->setPositionY(y);
    return atEnd;
}

void CScrollLayer::RemoveHighlight() {
    GetContentNode()->removeChildByTag(kHighlightTag, true);
}

void CScrollLayer::OnTouchesBegan(const lf::Vec2& point) {
    m_pointTouchStart = point;
    m_pSelected = nullptr;
    if (!m_rectScroll.containsPoint(point)) return;
    m_pointLast = point;
    m_bPressed = true;
    m_bGliding = false;
    lf::Node* content = GetContentNode();
    for (std::size_t i = 0; i < m_listEntries.size(); ++i) {
        ScrollNodeTag& entry = *m_listEntries[i];
        lf::Node* node = m_listEntryNodes[i];
        if (entry.kind != SCROLL_NODE_BUTTON || !IsOnEntry(node, point)) continue;
        const auto& button = static_cast<const ScrollButtonNode&>(entry);
        const lf::Size& size = node->getContentSize();
        lf::LayerColor* highlight = lf::LayerColor::create(button.colour, size.width, size.height);
        highlight->setPosition(0, EntryTop(node) - size.height);
        content->addChild(highlight, kHighlightZ, kHighlightTag);
        m_pSelected = &entry;
    }
}

void CScrollLayer::OnTouchesMoved(const lf::Vec2& point) {
    if (!m_rectScroll.containsPoint(m_pointTouchStart)) return;
    if (m_bPressed && std::abs(point.y - m_pointTouchStart.y) > kTapTravel) {
        // From here on the touch is a drag: the highlight goes, wherever the finger is now, and the list
        // follows the finger from where it was pressed.
        RemoveHighlight();
        m_pSelected = nullptr;
        m_bPressed = false;
        m_pointLast = m_pointTouchStart;
    }
    // While a tap is still possible the list stays where it is, and so does a glide's speed: a tap
    // with a little travel neither scrolls the list nor flings it.
    if (m_fContentHeight <= m_rectScroll.size.height || m_bPressed) return;
    ScrollBy(point.y - m_pointLast.y);
    reinitScroll();
    m_fSpeed = point.y - m_pointLast.y;
    m_pointLast = point;
}

void CScrollLayer::EndTouch(const lf::Vec2& point, bool tap) {
    if (!m_rectScroll.containsPoint(m_pointTouchStart)) return;
    RemoveHighlight();
    if (tap && m_pSelected != nullptr && m_selector) {
        runAction(lf::CallFuncND::create(
            [this](lf::Node* list, void* record) {
                if (m_selector) m_selector(list, record);
            },
            m_pSelected));
    }
    if (m_fContentHeight <= m_rectScroll.size.height) return;
    m_pointLast = point;
    m_bGliding = true;
    m_pSelected = nullptr;
}

void CScrollLayer::OnTouchesEnded(const lf::Vec2& point) {
    EndTouch(point, true);
}

void CScrollLayer::OnTouchesCancelled(const lf::Vec2& point) {
    // The system took the touch away: the player did not lift the finger on the entry.
    EndTouch(point, false);
}

void CScrollLayer::OnUpdate(float dt) {
    CLayerBase::OnUpdate(dt);
    if (m_fSpeed == 0 || !m_bGliding) return;
    if (ScrollBy(m_fSpeed)) m_fSpeed = 0;
    reinitScroll();
    m_fSpeed = m_fSpeed - (1 - kGlideKeep) * m_fSpeed;
    if (-0.1f < m_fSpeed && m_fSpeed < 0.1f) m_fSpeed = 0;
}

void CScrollLayer::reinitScroll() {
    const float height = m_rectScroll.size.height;
    const float scrolled = GetContentNode()->getPositionY() - height;
    const float range = m_fContentHeight - height;
    if (range <= 0) {
        for (const char* name : kBarPieces) {
            if (lf::Node* piece = GetNode(name)) piece->setVisible(false);
        }
        return;
    }
    const float track = height - 2 * kCap;
    const float length = track * track / m_fContentHeight;
    const float slack = height - (length + 2 * kCap);
    const float offset = slack * scrolled / range;
    if (lf::Node* top = GetNode("ScrollTop")) top->setPositionY(height - kCap - offset);
    if (lf::Node* middle = GetNode("ScrollMiddle")) {
        middle->setPositionY(height - kCap - length - offset);
        middle->setScaleY(length);
    }
    if (lf::Node* bottom = GetNode("ScrollBottom")) bottom->setPositionY(height - 2 * kCap - length - offset);
    for (const char* name : kBarPieces) {
        lf::Node* piece = GetNode(name);
        if (piece == nullptr) continue;
        piece->setVisible(true);
        piece->setOpacity(255);
        piece->stopAllActions();
        piece->runAction(
            lf::Sequence::create(lf::DelayTime::create(kBarShow), lf::FadeTo::create(kBarFade, 0)));
    }
}
