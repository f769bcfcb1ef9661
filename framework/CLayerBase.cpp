// Named nodes, touch translation, clipped drawing, volume fades and the effect registry of the base layer.
#include "framework/CLayerBase.h"

#include <algorithm>

#include "engine/core/Audio.h"
#include "framework/CSceneBase.h"
#include "framework/CScreenStack.h"
#include "framework/ClipScope.h"

// Keeps a layer's children findable by name, turns window touches into design units, clips drawing
// and fades audio volumes. A name maps to an integer tag and the engine's child tree is searched
// by that tag, so the name map, the attachment lists and the tree have to change together. Touches
// and the clip rectangle share the rates and base position that the scene hands over before
// init(). Screen calls climb the parent chain to the scene's stack, so they need the layer to be
// in a scene. The volume setters only record a fade; the per-frame update carries it out.
CLayerBase::CLayerBase(const std::string& name) : m_strName(name) {}

CLayerBase::~CLayerBase() = default;

bool CLayerBase::init() {
    if (!lf::Layer::init()) return false;
    // Without this no update() arrives, so OnUpdate never runs and a requested fade stays where it
    // began.
    scheduleUpdate();
    return true;
}

// --- Drawing and touches.

lf::Rect CLayerBase::GetScissorRect() const {
    const lf::Vec2& p = getPosition();
    // Position and rectangle are both in design units, so each is scaled before the window offset
    // is added. With rates of 1.5, base (0, 40), position (10, 20) and a rectangle at (100, 50)
    // sized 200 x 100, the result starts at (165, 145) and measures 300 x 150.
    return lf::Rect(m_fRateX * p.x + m_pointBase.x + m_fRateX * m_rectVisit.origin.x,
                    m_fRateY * p.y + m_pointBase.y + m_fRateY * m_rectVisit.origin.y,
                    m_fRateX * m_rectVisit.size.width, m_fRateY * m_rectVisit.size.height);
}

void CLayerBase::visit(lf::Renderer* renderer) {
    if (m_rectVisit == lf::Rect() || renderer == nullptr) {
        lf::Layer::visit(renderer);
        return;
    }
    // The scope has to outlive the drawing call below: its destructor brings back the enclosing
    // clip once the children are drawn.
    ClipScope clip(renderer, GetScissorRect());
    lf::Layer::visit(renderer);
}

namespace {
// Only the first touch of a set counts; the result is in the layer's design units.
bool DesignPoint(const std::vector<lf::Touch*>& touches, float rateX, float rateY, const lf::Vec2& base,
                 lf::Vec2& point) {
    if (touches.empty() || touches.front() == nullptr) return false;
    const lf::Vec2 gl = touches.front()->getLocation();
    // Undoes the scene's offset first and its scale second, so the rates must not be zero. With
    // base (0, 40) and rates of 1.5, a touch at (165, 145) becomes (110, 70). The layer's own
    // position is not subtracted.
    point = lf::Vec2((gl.x - base.x) / rateX, (gl.y - base.y) / rateY);
    return true;
}
}  // namespace

void CLayerBase::touchesBegan(const std::vector<lf::Touch*>& touches, lf::Event* event) {
    lf::Layer::touchesBegan(touches, event);
    lf::Vec2 point;
    if (DesignPoint(touches, m_fRateX, m_fRateY, m_pointBase, point)) OnTouchesBegan(point);
}

void CLayerBase::touchesMoved(const std::vector<lf::Touch*>& touches, lf::Event* event) {
    lf::Layer::touchesMoved(touches, event);
    lf::Vec2 point;
    if (DesignPoint(touches, m_fRateX, m_fRateY, m_pointBase, point)) OnTouchesMoved(point);
}

void CLayerBase::touchesEnded(const std::vector<lf::Touch*>& touches, lf::Event* event) {
    lf::Layer::touchesEnded(touches, event);
    lf::Vec2 point;
    if (DesignPoint(touches, m_fRateX, m_fRateY, m_pointBase, point)) OnTouchesEnded(point);
}

void CLayerBase::touchesCancelled(const std::vector<lf::Touch*>& touches, lf::Event* event) {
    lf::Layer::touchesCancelled(touches, event);
    lf::Vec2 point;
    if (DesignPoint(touches, m_fRateX, m_fRateY, m_pointBase, point)) OnTouchesCancelled(point);
}

// --- Screens.

CScreenStack* CLayerBase::GetScreenStack() const {
    // The search starts at the parent and accepts any depth, so a dialog nested in another layer
    // finds the same stack as its owner.
    for (lf::Node* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* scene = dynamic_cast<CSceneBase*>(up)) return &scene->GetScreenStack();
    }
    return nullptr;
}

void CLayerBase::OpenScreen(CLayerBase* owner) {
    if (CScreenStack* stack = GetScreenStack()) stack->Open(this, owner);
}

void CLayerBase::CloseScreen() {
    // The stack drops its entry and hands the touch on, but the layer stays a child of its parent.
    // The stack's reference is released through the autorelease pool, so a screen may call this
    // from one of its own callbacks.
    if (CScreenStack* stack = GetScreenStack()) stack->Close(this);
}

bool CLayerBase::BackKeyToTopScreen() {
    CScreenStack* stack = GetScreenStack();
    // True means that a screen was open, even if its OnBackKey did nothing.
    return stack != nullptr && stack->Back();
}

bool CLayerBase::IsScreenOpen() const {
    const CScreenStack* stack = GetScreenStack();
    return stack != nullptr && stack->IsOpen(this);
}

// --- Named nodes.

const std::string* CLayerBase::FindAttachParent(const std::string& name) const {
    for (const auto& [parent, children] : m_mapAttachNode) {
        // The pointer refers to the key inside the map and is valid only until that parent's entry
        // is erased.
        if (std::find(children.begin(), children.end(), name) != children.end()) return &parent;
    }
    return nullptr;
}

bool CLayerBase::AddNode(const std::string& name, lf::Node* node, int z) {
    // Direct and attached names share one map, so this check also refuses a name used by an
    // attached node.
    if (node == nullptr || m_mapNodeTag.contains(name)) return false;
    addChild(node, z, m_iNextTag);
    m_mapNodeTag[name] = m_iNextTag++;
    return true;
}

bool CLayerBase::AddAttachNode(const std::string& parentName, const std::string& childName, lf::Node* node,
                               int z) {
    if (node == nullptr || m_mapNodeTag.contains(childName)) return false;
    auto parentTag = m_mapNodeTag.find(parentName);
    // Attachment is one level deep: the parent must be a direct node.
    if (parentTag == m_mapNodeTag.end() || FindAttachParent(parentName) != nullptr) return false;
    // A registered name can outlive its node if the child was removed without DelNode. Checking
    // before the list is touched leaves no entry behind on failure.
    lf::Node* parent = getChildByTag(parentTag->second);
    if (parent == nullptr) return false;
    m_mapAttachNode[parentName].push_back(childName);
    parent->addChild(node, z, m_iNextTag);
    m_mapNodeTag[childName] = m_iNextTag++;
    return true;
}

lf::Node* CLayerBase::GetNode(const std::string& name) const {
    auto tag = m_mapNodeTag.find(name);
    if (tag == m_mapNodeTag.end()) return nullptr;
    if (const std::string* parentName = FindAttachParent(name)) {
        auto parentTag = m_mapNodeTag.find(*parentName);
        if (parentTag == m_mapNodeTag.end()) return nullptr;
        lf::Node* parent = getChildByTag(parentTag->second);
        // An attached node's tag is looked up in its parent, because the node is not a child of
        // this layer.
        return parent == nullptr ? nullptr : parent->getChildByTag(tag->second);
    }
    return getChildByTag(tag->second);
}

void CLayerBase::DelNode(const std::string& name, bool cleanup) {
    auto tag = m_mapNodeTag.find(name);
    if (tag == m_mapNodeTag.end()) return;

    if (auto attached = m_mapAttachNode.find(name); attached != m_mapAttachNode.end()) {
        lf::Node* parent = getChildByTag(tag->second);
        for (const std::string& childName : attached->second) {
            auto childTag = m_mapNodeTag.find(childName);
            if (childTag == m_mapNodeTag.end()) continue;
            if (parent != nullptr) parent->removeChildByTag(childTag->second, true);
            // Erasing a map element leaves iterators to the others valid, so `tag` can still be
            // used after the loop.
            m_mapNodeTag.erase(childTag);
        }
        m_mapAttachNode.erase(attached);
        removeChildByTag(tag->second, cleanup);
        m_mapNodeTag.erase(tag);
        return;
    }

    if (const std::string* parentName = FindAttachParent(name)) {
        auto list = m_mapAttachNode.find(*parentName);
        if (auto parentTag = m_mapNodeTag.find(*parentName); parentTag != m_mapNodeTag.end()) {
            if (lf::Node* parent = getChildByTag(parentTag->second))
                parent->removeChildByTag(tag->second, cleanup);
        }
        list->second.remove(name);
        // An entry exists only while it has names, so a parent that lost its last attachment is
        // later deleted as a plain node. `parentName` points into this entry and must not be read
        // afterwards.
        if (list->second.empty()) m_mapAttachNode.erase(list);
        m_mapNodeTag.erase(tag);
        return;
    }

    removeChildByTag(tag->second, cleanup);
    m_mapNodeTag.erase(tag);
}

void CLayerBase::DelNode(lf::Node* node, bool cleanup) {
    if (node == nullptr) return;
    for (const auto& [name, tag] : m_mapNodeTag) {
        if (FindAttachParent(name) == nullptr && getChildByTag(tag) == node) {
            // The same as deleting by name, attachment list included: a list left behind would keep its
            // names pointing at a parent that is gone, hiding a later direct node of such a name.
            // Copy: deleting erases the map entry the name lives in.
            DelNode(std::string(name), cleanup);
            // Leaving at once is required: the deletion erased the element this loop stands on.
            return;
        }
    }
}

void CLayerBase::DelAllNode() {
    removeAllChildrenWithCleanup(true);
    // The tag counter is not reset, so later nodes still get fresh tags.
    m_mapNodeTag.clear();
    m_mapAttachNode.clear();
    m_listPreloadEffect.clear();
    // The sound ids are lost here, so a loop that should end needs StopEffect before this call.
    m_mapLoopEffect.clear();
}

// --- Sound.

void CLayerBase::LoadEffectFile(const std::string& file) {
    // Loads are not counted: after two loads of a file, a single UnLoadEffectFile releases it.
    if (std::find(m_listPreloadEffect.begin(), m_listPreloadEffect.end(), file) !=
        m_listPreloadEffect.end()) {
        return;
    }
    lf::AudioEngine::getInstance()->preloadEffect(file);
    m_listPreloadEffect.push_back(file);
}

void CLayerBase::UnLoadEffectFile(const std::string& file) {
    auto found = std::find(m_listPreloadEffect.begin(), m_listPreloadEffect.end(), file);
    if (found == m_listPreloadEffect.end()) return;
    lf::AudioEngine::getInstance()->unloadEffect(file);
    m_listPreloadEffect.erase(found);
}

void CLayerBase::PlayEffect(const std::string& file, bool loop) {
    if (!loop) {
        // The sound id is dropped, so StopEffect cannot end a one-shot effect.
        lf::AudioEngine::getInstance()->playEffect(file, false);
        return;
    }
    if (m_mapLoopEffect.contains(file)) return;
    m_mapLoopEffect[file] = lf::AudioEngine::getInstance()->playEffect(file, true);
}

void CLayerBase::StopEffect(const std::string& file) {
    auto found = m_mapLoopEffect.find(file);
    if (found == m_mapLoopEffect.end()) return;
    lf::AudioEngine::getInstance()->stopEffect(found->second);
    m_mapLoopEffect.erase(found);
}

namespace {
// Starts a fade; a fade of no time (or less) has no step and lands on its target on the next frame.
void StartFade(float target, float seconds, float current, float& goal, double& left, float& step) {
    goal = target;
    // The clamp also keeps a negative duration from matching -1, the mark for no fade.
    left = std::max(seconds, 0.0f);
    // Going from 1 to 0 in 2 seconds gives a step of -0.5 per second.
    step = seconds > 0 ? (target - current) / seconds : 0;
}
}  // namespace

void CLayerBase::SetSoundVolume(float target, float seconds) {
    // The step is computed from the current volume now, so SetCurrentMusicVolume has to come
    // before this call. A call during a fade replaces it and continues from the level reached.
    StartFade(target, seconds, m_fSoundVolume, m_fSoundTarget, m_fSoundFadeLeft, m_fSoundStep);
}

void CLayerBase::SetEffectVolume(float target, float seconds) {
    StartFade(target, seconds, m_fEffectVolume, m_fEffectTarget, m_fEffectFadeLeft, m_fEffectStep);
}

void CLayerBase::OnUpdate(float dt) {
    lf::AudioEngine* audio = lf::AudioEngine::getInstance();
    // An idle fade sends nothing, so this layer does not overwrite a volume set elsewhere on the
    // shared audio engine.
    if (m_fEffectFadeLeft != -1) {
        m_fEffectFadeLeft -= dt;
        m_fEffectVolume += dt * m_fEffectStep;
        if (m_fEffectFadeLeft <= 0) {
            m_fEffectFadeLeft = -1;
            // Assigning the target removes overshoot and rounding. A fade from 1 to 0 over 0.5
            // seconds with frames of 0.2 passes 0.6 and 0.2, then lands on 0 instead of -0.2.
            m_fEffectVolume = m_fEffectTarget;
        }
        audio->setEffectsVolume(m_fEffectVolume);
    }
    if (m_fSoundFadeLeft != -1) {
        m_fSoundFadeLeft -= dt;
        m_fSoundVolume += dt * m_fSoundStep;
        if (m_fSoundFadeLeft <= 0) {
            m_fSoundFadeLeft = -1;
            m_fSoundVolume = m_fSoundTarget;
            audio->setBackgroundMusicVolume(m_fSoundVolume);
            // The exact comparison works because the target is kept as it was passed in, not
            // accumulated. Only music is stopped at zero; effects are just silent.
            if (m_fSoundTarget == 0) audio->stopBackgroundMusic(false);
        } else {
            audio->setBackgroundMusicVolume(m_fSoundVolume);
        }
    }
}
