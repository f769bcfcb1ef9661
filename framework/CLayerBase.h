// The base of every screen, dialog and puzzle layer and of the script interpreter: a named layer that
// keeps named child nodes (also attached one level under another named node), translates touches into
// design units, optionally clips its drawing, fades the music and effects volumes and keeps a small
// registry of preloaded and looping effects.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

class CScreenStack;

class CLayerBase : public lf::Layer {
public:
    explicit CLayerBase(const std::string& name);
    ~CLayerBase() override;

    // Starts the per-frame OnUpdate. Touches stay off: a layer that wants them enables them itself.
    bool init() override;
    // Nothing in the base.
    virtual void reinit() {}
    // Advances the volume fades; overrides call the base.
    virtual void OnUpdate(float dt);
    // Touches in design units; nothing in the base.
    virtual void OnTouchesBegan(const lf::Vec2& /*point*/) {}
    virtual void OnTouchesMoved(const lf::Vec2& /*point*/) {}
    virtual void OnTouchesEnded(const lf::Vec2& /*point*/) {}
    virtual void OnTouchesCancelled(const lf::Vec2& /*point*/) {}

    void update(float dt) override { OnUpdate(dt); }
    void visit(lf::Renderer* renderer) override;
    void touchesBegan(const std::vector<lf::Touch*>& touches, lf::Event* event) override;
    void touchesMoved(const std::vector<lf::Touch*>& touches, lf::Event* event) override;
    void touchesEnded(const std::vector<lf::Touch*>& touches, lf::Event* event) override;
    void touchesCancelled(const std::vector<lf::Touch*>& touches, lf::Event* event) override;

    std::string GetName() const { return m_strName; }
    void SetRate(float x, float y) {
        m_fRateX = x;
        m_fRateY = y;
    }
    float GetRateX() const { return m_fRateX; }
    float GetRateY() const { return m_fRateY; }
    void SetBasePosition(const lf::Vec2& position) { m_pointBase = position; }
    const lf::Vec2& GetBasePosition() const { return m_pointBase; }
    // Only the first call sets it.
    void SetBaseNode(lf::Node* node) {
        if (m_pBaseNode == nullptr) m_pBaseNode = node;
    }
    lf::Node* GetBaseNode() const { return m_pBaseNode; }
    // Clipping rectangle in the layer's design coordinates; all zero turns clipping off.
    void SetVisitRect(const lf::Rect& rect) { m_rectVisit = rect; }
    // The screen rectangle drawing is clipped to, from the layer's position, rates and base position.
    lf::Rect GetScissorRect() const;

    // --- Named nodes. Names are unique per layer; every added node takes a new, never reused tag.
    // Adds `node` as a child at z-order `z`; false (nothing added) if the name is taken.
    bool AddNode(const std::string& name, lf::Node* node, int z);
    // Adds `node` as a child of the registered direct node `parentName`; false if the child name is
    // taken, the parent is not registered or the parent is itself attached.
    bool AddAttachNode(const std::string& parentName, const std::string& childName, lf::Node* node, int z);
    // The named node, direct or attached; null if unknown.
    lf::Node* GetNode(const std::string& name) const;
    // Removes the named node; a parent takes its attached nodes with it (those always with clean-up).
    void DelNode(const std::string& name, bool cleanup);
    // Removes the direct named node that is `node`, as DelNode(its name) does; nothing if none is.
    void DelNode(lf::Node* node, bool cleanup);
    // Removes every child (named or not) with clean-up and forgets all names and effects; no sound stops.
    void DelAllNode();
    // Every registered name, direct and attached, with its tag.
    const std::map<std::string, int32_t>& GetNodeNameList() const { return m_mapNodeTag; }

    // --- Sound.
    void LoadEffectFile(const std::string& file);
    void UnLoadEffectFile(const std::string& file);
    // A looping effect is started once per file and remembered until StopEffect.
    void PlayEffect(const std::string& file, bool loop);
    void StopEffect(const std::string& file);
    // Fades the music volume to `target` over `seconds` (0: on the next frame); reaching 0 stops the music.
    void SetSoundVolume(float target, float seconds);
    // Fades the effects volume the same way.
    void SetEffectVolume(float target, float seconds);
    // The music volume the next fade starts from (the audio facility's volume is not touched).
    void SetCurrentMusicVolume(float volume) { m_fSoundVolume = volume; }

    // --- Screens: a layer shown over others (a dialog, a screen, a puzzle) opens as a screen of the
    // scene it is in (framework/CScreenStack.h), which gives the touches and the back key to the screen
    // on top. A layer outside a scene of ours opens and closes nothing.
    // Opens over the scene's top screen, or over `owner` when none is open, taking that layer's touch.
    void OpenScreen(CLayerBase* owner);
    // Closes this screen: the screen under it gets its touch back when nothing else covers it.
    void CloseScreen();
    bool IsScreenOpen() const;
    // The open screens of this layer's scene; null outside a scene of ours.
    CScreenStack* GetScreenStack() const;
    // The back key to the top screen of this layer's scene; false, with nothing done, when none is open.
    bool BackKeyToTopScreen();
    // The back key, sent by the scene's own layer (the main menu, the play's controls) to the top screen:
    // what closing this screen by its own close or back button does. Nothing in the base.
    virtual void OnBackKey() {}

protected:
    // The direct parent of an attached name, or null for a direct or unknown name.
    const std::string* FindAttachParent(const std::string& name) const;

    std::string m_strName;
    std::map<std::string, int32_t> m_mapNodeTag;                    // every named node, direct or attached
    std::map<std::string, std::list<std::string>> m_mapAttachNode;  // parent name -> attached names
    std::list<std::string> m_listPreloadEffect;
    std::map<std::string, uint32_t> m_mapLoopEffect;  // file -> sound id of a looping effect
    float m_fSoundVolume = 1;
    float m_fEffectVolume = 1;
    float m_fSoundTarget = 1;
    float m_fEffectTarget = 1;
    float m_fSoundStep = 0;   // volume change per second of the music fade
    float m_fEffectStep = 0;  // volume change per second of the effects fade
    // Seconds left in the music and effects fades (-1: none), counted in double so long fades end on
    // their frame.
    double m_fSoundFadeLeft = -1;
    double m_fEffectFadeLeft = -1;
    int32_t m_iNextTag = 1;
    lf::Rect m_rectVisit;
    float m_fRateX = 1;
    float m_fRateY = 1;
    lf::Vec2 m_pointBase;             // window position of the design area's lower-left corner
    lf::Node* m_pBaseNode = nullptr;  // borrowed: the scene the layer was added to
};
