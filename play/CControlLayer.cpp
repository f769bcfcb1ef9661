// The location box of the play scene's heads-up layer.
#include "play/CControlLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

CControlLayer::CControlLayer(CScriptScene* scene) : CLayerBase("ItemUse"), m_pScene(scene) {
    setPosition(0, 0);
}

bool CControlLayer::init() {
    if (!CLayerBase::init()) return false;
    // Both start fully transparent; showLocation fades them in.
    m_pLocationBox = lf::Sprite::create("box_dialog_location.png");
    if (m_pLocationBox != nullptr) {
        m_pLocationBox->setAnchorPoint({0.5f, 0.5f});
        m_pLocationBox->setPosition(640, 661);
        m_pLocationBox->setOpacity(0);
        addChild(m_pLocationBox, 9);
    }
    m_pLocationLabel = lf::LabelTTF::create("장소", "", 45);
    m_pLocationLabel->setAnchorPoint({0.5f, 0.5f});
    m_pLocationLabel->setPosition(640, 665);
    m_pLocationLabel->setOpacity(0);
    addChild(m_pLocationLabel, 22);
    return true;
}

void CControlLayer::showLocation(const std::string& name) {
    using namespace lf;
    m_pLocationLabel->setString(name);
    if (m_pLocationBox != nullptr)
        m_pLocationBox->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.3f),
                                                   DelayTime::create(1.2f), FadeOut::create(0.3f)));
    m_pLocationLabel->runAction(Sequence::create(DelayTime::create(1.3f), FadeIn::create(0.1f),
                                                 DelayTime::create(1.2f), FadeOut::create(0.3f)));
}
