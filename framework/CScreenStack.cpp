// Which screen takes the touches and the back key: the open one drawn over all the others.
#include "framework/CScreenStack.h"

#include <algorithm>

#include "framework/CLayerBase.h"

namespace {

// Whether `node` lies inside `screen`'s subtree (the screen itself excluded).
bool IsInside(const lf::Node* node, const lf::Node* screen) {
    for (const lf::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (up == screen) return true;
    }
    return false;
}

// The nodes from the root of `node`'s tree down to `node`.
std::vector<const lf::Node*> Chain(const lf::Node* node) {
    std::vector<const lf::Node*> chain;
    for (const lf::Node* at = node; at != nullptr; at = at->getParent()) chain.insert(chain.begin(), at);
    return chain;
}

// Whether `a` is drawn after `b`: inside it, or in a branch of the tree drawn after b's (children are
// drawn in the order the engine keeps them: by z-order, then as added). Screens sit at z-orders of 0
// and up, drawn after their parents.
bool DrawnAfter(const lf::Node* a, const lf::Node* b) {
    const std::vector<const lf::Node*> chainA = Chain(a), chainB = Chain(b);
    std::size_t i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i]) ++i;
    if (i == 0 || i == chainA.size()) return false;  // other trees, or `a` holds `b` (or is it)
    if (i == chainB.size()) return true;
    const std::vector<lf::Node*>& siblings = chainA[i - 1]->getChildren();
    return std::find(siblings.begin(), siblings.end(), chainA[i]) >
           std::find(siblings.begin(), siblings.end(), chainB[i]);
}

}  // namespace

CScreenStack::~CScreenStack() {
    for (CLayerBase* screen : m_listOpen) screen->release();
    if (m_pBase != nullptr) m_pBase->release();
}

void CScreenStack::Open(CLayerBase* screen, CLayerBase* owner) {
    if (screen == nullptr || IsOpen(screen)) return;
    if (m_listOpen.empty()) {
        m_pBase = owner;
        if (m_pBase != nullptr) m_pBase->retain();
    }
    auto at = std::find_if(m_listOpen.begin(), m_listOpen.end(),
                           [screen](const CLayerBase* open) { return DrawnAfter(open, screen); });
    CLayerBase* covered = at == m_listOpen.begin() ? m_pBase : *(at - 1);
    screen->retain();
    m_listOpen.insert(at, screen);
    if (covered != nullptr) covered->setTouchEnabled(false);
}

void CScreenStack::Close(CLayerBase* screen) {
    auto at = std::find(m_listOpen.begin(), m_listOpen.end(), screen);
    if (at == m_listOpen.end()) return;
    const auto index = at - m_listOpen.begin();
    std::vector<CLayerBase*> gone{screen};
    std::vector<CLayerBase*> kept(m_listOpen.begin(), at);
    for (auto above = at + 1; above != m_listOpen.end(); ++above) {
        (IsInside(*above, screen) ? gone : kept).push_back(*above);
    }
    const bool wasTop = static_cast<std::ptrdiff_t>(kept.size()) == index;
    m_listOpen = std::move(kept);
    for (CLayerBase* closed : gone) {
        // A screen closed with the one it was opened in is out of sight: it takes no more touches.
        if (closed != screen) closed->setTouchEnabled(false);
        // Not freed before the frame ends: the screen may be closing itself from one of its own calls.
        closed->autorelease();
    }
    if (!wasTop) return;
    if (CLayerBase* uncovered = Top()) {
        uncovered->setTouchEnabled(true);
        return;
    }
    CLayerBase* base = m_pBase;
    m_pBase = nullptr;
    if (base == nullptr) return;
    base->setTouchEnabled(true);
    base->autorelease();
}

bool CScreenStack::IsOpen(const CLayerBase* screen) const {
    return std::find(m_listOpen.begin(), m_listOpen.end(), screen) != m_listOpen.end();
}

CLayerBase* CScreenStack::Top() const {
    return m_listOpen.empty() ? nullptr : m_listOpen.back();
}

bool CScreenStack::Back() {
    CLayerBase* top = Top();
    if (top == nullptr) return false;
    top->retain();
    top->OnBackKey();
    top->release();
    return true;
}
