// What the data managers need of the running script, and nothing more: the managers sit below the
// script and the play scene, so the play scene fills this seam in rather than the managers reaching up.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lf_data {

class ScriptSeam {
public:
    virtual ~ScriptSeam() = default;

    // True while a play scene runs its script.
    virtual bool IsRunning() const = 0;
    // The looping music a script started last; known between two play scenes too.
    virtual std::string GetPlayBackgroundMusicFile() const = 0;

    // Made only while IsRunning().
    virtual void SetVariable(const std::string& name, std::int32_t value) = 0;
    // Local and global variables together (a local value wins).
    virtual std::map<std::string, std::int32_t> GetVariableList() const = 0;
    virtual std::string GetBookMark() const = 0;
    virtual void SetSoundOnOff(bool on) = 0;
    virtual void SetEffectOnOff(bool on) = 0;
};

// The play scene's filling; null leaves the managers with no script, as in programs without play.
void SetScriptSeam(ScriptSeam* seam);
// The seam while a play scene runs its script, else null.
ScriptSeam* RunningScript();
// The looping music a script started last, or empty when there is no play scene.
std::string BackgroundMusicFile();

}  // namespace lf_data
