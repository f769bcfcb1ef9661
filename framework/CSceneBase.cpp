// Design-area fitting, the layer registry and clipped drawing of the base scene.
#include "framework/CSceneBase.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "framework/CLayerBase.h"
#include "framework/ClipScope.h"

DesignFit FitDesignArea(float windowWidth, float windowHeight, int designWidth, int designHeight,
                        bool stretch) {
    const float rateW = windowWidth / designWidth;
    const float rateH = windowHeight / designHeight;
    // The rate of the shorter window side, unless the other side would then overflow.
    float uniform;
    if (windowWidth > windowHeight) {
        uniform = designWidth * rateH > windowWidth ? rateW : rateH;
    } else {
        uniform = designHeight * rateW > windowHeight ? rateH : rateW;
    }
    DesignFit fit;
    fit.rateX = stretch ? rateW : uniform;
    fit.rateY = stretch ? rateH : uniform;
    // Whole points, truncated toward zero, so the design area starts on a pixel boundary.
    fit.basePosition =
        lf::Vec2(static_cast<float>(static_cast<int>((windowWidth - designWidth * fit.rateX) / 2)),
                 static_cast<float>(static_cast<int>((windowHeight - designHeight * fit.rateY) / 2)));
    return fit;
}

CSceneBase::CSceneBase(const std::string& name) : CSceneBase(name, 480, 320, false) {}

CSceneBase::CSceneBase(const std::string& name, int width, int height, bool stretch)
    : m_iWidth(width), m_iHeight(height), m_bStretch(stretch), m_strName(name) {}

CSceneBase::~CSceneBase() = default;

bool CSceneBase::init() {
    if (!lf::Scene::init()) return false;
    const lf::Size win = lf::Director::getInstance()->getWinSize();
    const DesignFit fit = FitDesignArea(win.width, win.height, m_iWidth, m_iHeight, m_bStretch);
    m_fRateX = fit.rateX;
    m_fRateY = fit.rateY;
    m_pointBase = fit.basePosition;
    // From here on children are laid out in design units, origin at the design area's lower left.
    setAnchorPoint(lf::Vec2(0, 0));
    setPosition(m_pointBase);
    setScaleX(m_fRateX);
    setScaleY(m_fRateY);
    scheduleUpdate();
    return true;
}

void CSceneBase::OnUpdate(float dt) {
    m_dTime += dt;
}

lf::Rect CSceneBase::GetVisitRect() const {
    return lf::Rect(m_pointBase.x, m_pointBase.y, m_iWidth * m_fRateX, m_iHeight * m_fRateY);
}

void CSceneBase::visit(lf::Renderer* renderer) {
    if (!m_bVisit || renderer == nullptr) {
        lf::Scene::visit(renderer);
        return;
    }
    ClipScope clip(renderer, GetVisitRect());
    lf::Scene::visit(renderer);
}

bool CSceneBase::AddLayer(CLayerBase* layer, int z) {
    if (layer == nullptr || GetLayer(layer->GetName()) != nullptr) return false;
    m_listLayer.push_back(layer);
    // The scene's child reference keeps the layer alive from here on.
    layer->autorelease();
    layer->SetRate(m_fRateX, m_fRateY);
    layer->SetBasePosition(m_pointBase);
    layer->SetBaseNode(this);
    addChild(layer, z);
    layer->init();
    return true;
}

CLayerBase* CSceneBase::GetLayer(const std::string& name) const {
    auto found = std::find_if(m_listLayer.begin(), m_listLayer.end(),
                              [&](CLayerBase* layer) { return layer->GetName() == name; });
    return found == m_listLayer.end() ? nullptr : *found;
}

void CSceneBase::DelLayer(const std::string& name) {
    auto found = std::find_if(m_listLayer.begin(), m_listLayer.end(),
                              [&](CLayerBase* layer) { return layer->GetName() == name; });
    if (found == m_listLayer.end()) return;
    CLayerBase* layer = *found;
    m_listLayer.erase(found);
    removeChild(layer, true);
}
