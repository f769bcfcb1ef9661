// The base of every scene of the game: fits a design area (1280 x 720 for all our scenes) onto the
// window with one rate per axis and a centring offset, keeps a registry of named layers that receive
// that geometry and the stack of the screens open over it, counts the scene's age and clips its drawing
// to the design area.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"
#include "framework/CScreenStack.h"

class CLayerBase;

// How a design area sits on a window: screen points per design unit and the screen position of the
// design area's lower-left corner.
struct DesignFit {
    float rateX = 1;
    float rateY = 1;
    lf::Vec2 basePosition;
};

// Fits a designWidth x designHeight area onto a windowWidth x windowHeight window. Without stretch both
// axes share the smaller rate; the margins are split evenly and truncated to whole points.
DesignFit FitDesignArea(float windowWidth, float windowHeight, int designWidth, int designHeight,
                        bool stretch);

class CSceneBase : public lf::Scene {
public:
    // Design area 480 x 320 without stretch.
    explicit CSceneBase(const std::string& name);
    CSceneBase(const std::string& name, int width, int height, bool stretch);
    ~CSceneBase() override;

    // Fits the design area to the current window and starts the per-frame OnUpdate.
    bool init() override;
    // Adds dt to the scene's age.
    virtual void OnUpdate(float dt);
    void update(float dt) override { OnUpdate(dt); }
    void visit(lf::Renderer* renderer) override;

    std::string GetName() const { return m_strName; }
    float GetTime() const { return float(m_dTime); }
    void SetIsVisit(bool visit) { m_bVisit = visit; }
    float GetRateX() const { return m_fRateX; }
    float GetRateY() const { return m_fRateY; }
    const lf::Vec2& GetBasePosition() const { return m_pointBase; }
    int GetDefaultWidth() const { return m_iWidth; }
    int GetDefaultHeight() const { return m_iHeight; }
    // The design area in window points: where drawing is clipped while visit clipping is on.
    lf::Rect GetVisitRect() const;

    // Registers `layer` (false, untouched, if a layer of that name is registered), hands it to the
    // autorelease pool, gives it the scene's geometry, adds it at z-order `z` and calls its init().
    bool AddLayer(CLayerBase* layer, int z);
    // The first registered layer with that name, or null.
    CLayerBase* GetLayer(const std::string& name) const;
    // Unregisters the first layer with that name and removes it from the scene with clean-up.
    void DelLayer(const std::string& name);
    // The registered layers in order of registration.
    const std::vector<CLayerBase*>& GetLayerList() const { return m_listLayer; }
    // The screens open over the scene, the one on top taking the touches and the back key.
    CScreenStack& GetScreenStack() { return m_screens; }

protected:
    int m_iWidth;        // design width
    int m_iHeight;       // design height
    bool m_bStretch;     // one rate per axis instead of the smaller for both
    double m_dTime = 0;  // seconds since init(), summed in double so an hour's play does not drift
    std::string m_strName;
    std::vector<CLayerBase*> m_listLayer;  // borrowed: the scene's children own them
    float m_fRateX = 1;
    float m_fRateY = 1;
    lf::Vec2 m_pointBase;  // window position of the design area's lower-left corner
    bool m_bVisit = true;  // clip drawing to the design area
    CScreenStack m_screens;
};
