// The command words of the script language, one row each, in the order the dispatcher tests them: the
// one place a word is spelt. The enum, the word table, the handler declarations and the handler table
// are each generated from it, so adding a word is a row here and its handler.
//
//   SCRIPT_COMMAND(word, Name, textAfter, description, arguments)
//     word         the command word, UTF-8, matched byte for byte
//     Name         the ScriptCommand enumerator; the word's handler is CScriptLayer::OnName
//     textAfter    true when every word after the fixed arguments is read as text
//     description  what the command does, in one line, for authors (the language server shows it)
//     arguments    the fixed arguments read after the word, in order, each SCRIPT_ARG(kind, name,
//                  description): its kind (ScriptArg: the linter checks names, files and numbers by it),
//                  a short name and what it does, for authors; the count is their number
//
// A file that includes this defines SCRIPT_COMMAND (and SCRIPT_ARG where it reads the arguments); both
// are undefined at the end, so the list can be read again with other definitions. A reader names the
// columns it uses and ends with `...`, so a column added to the rows (or to SCRIPT_ARG) changes only the
// readers that use it.

// clang-format off
SCRIPT_COMMAND("CG", CG, false,
               "Shows a picture under a name, replacing any of that name; nothing when the file is empty",
               SCRIPT_ARG(NodeName, "name", "the picture's name, which later commands use")
               SCRIPT_ARG(PictureFile, "image", "the picture file")
               SCRIPT_ARG(Real, "x", "where its anchor goes, from the left edge (design units, 1280 wide)")
               SCRIPT_ARG(Real, "y", "where its anchor goes, from the bottom edge (design units, 720 high)")
               SCRIPT_ARG(Real, "anchorX", "where the anchor lies across it: 0 left edge, 0.5 centre, 1 right edge")
               SCRIPT_ARG(Real, "anchorY", "where the anchor lies up it: 0 bottom edge, 0.5 centre, 1 top edge")
               SCRIPT_ARG(Integer, "z", "the drawing order: higher covers lower")
               SCRIPT_ARG(Flag, "visible", "\"n\" adds it invisible, ready to fade in"))
SCRIPT_COMMAND("DCG", DCG, false,
               "Removes the picture or choice button of that name",
               SCRIPT_ARG(NodeName, "name", "the picture to remove"))
SCRIPT_COMMAND("ALLDCG", ALLDCG, false,
               "Removes everything the script put on the screen: pictures, buttons, labels, the dialogue", )
SCRIPT_COMMAND("페이드인", FadeIn, false,
               "Fades a picture in to full opacity; the script waits for the fade",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("페이드아웃", FadeOut, false,
               "Fades a picture out to transparent; the script waits for the fade",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("대기", Wait, false,
               "Waits for a touch, with the cursor blinking after the last dialogue row", )
SCRIPT_COMMAND("이동", Move, false,
               "Moves a picture to a place; the script waits for the move",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Real, "x", "the new x, from the left edge (design units)")
               SCRIPT_ARG(Real, "y", "the new y, from the bottom edge (design units)")
               SCRIPT_ARG(Real, "seconds", "how long the move takes"))
SCRIPT_COMMAND("딜레이", Delay, false,
               "Waits some seconds",
               SCRIPT_ARG(Real, "seconds", "how long to wait"))
SCRIPT_COMMAND("스크립트", CallScript, false,
               "Runs another script now, then the rest of this one",
               SCRIPT_ARG(ScriptName, "script", "the script to run"))
SCRIPT_COMMAND("스크립트타이머", ScriptTimer, false,
               "Runs a script after some seconds, ending a touch or choice wait then; replaces a running timer",
               SCRIPT_ARG(ScriptName, "script", "the script to run when the time is up")
               SCRIPT_ARG(Real, "seconds", "after how long"))
SCRIPT_COMMAND("스크립트타이머해제", ScriptTimerOff, false,
               "Cancels the script timer", )
SCRIPT_COMMAND("스크립트클린", ScriptClean, false,
               "Drops everything queued and runs a script instead",
               SCRIPT_ARG(ScriptName, "script", "the script to run"))
SCRIPT_COMMAND("대사", Lines, true,
               "Shows a new page of dialogue, the words after it typed out row by row; the script waits for it", )
SCRIPT_COMMAND("대사길이", LinesWidth, false,
               "Sets how wide a dialogue row may be",
               SCRIPT_ARG(Integer, "width", "in design units (460 at first)"))
SCRIPT_COMMAND("대사감추기", LinesHide, false,
               "Fades the dialogue's text out; the script waits for the fade",
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("대사새줄", LinesNewRow, false,
               "Starts a new row for the next 대사잇기", )
SCRIPT_COMMAND("대사색깔", LinesColor, false,
               "Sets the colour of dialogue text written from now on",
               SCRIPT_ARG(Integer, "red", "0 to 255")
               SCRIPT_ARG(Integer, "green", "0 to 255")
               SCRIPT_ARG(Integer, "blue", "0 to 255"))
SCRIPT_COMMAND("대사속도", LinesSpeed, false,
               "Sets the typing speed of the dialogue",
               SCRIPT_ARG(Real, "seconds", "to type a row as wide as the line width (1 at first)"))
SCRIPT_COMMAND("대사잇기", LinesContinue, true,
               "Continues the current dialogue row with the words after it", )
SCRIPT_COMMAND("대사정렬", LinesAlign, false,
               "Aligns the dialogue rows",
               SCRIPT_ARG(Text, "alignment", "\"가운데\" centre, \"오른쪽\" right; any other word left"))
SCRIPT_COMMAND("대사줄간격", LinesRowPitch, false,
               "Sets the distance between dialogue rows",
               SCRIPT_ARG(Integer, "pitch", "in design units (20 at first)"))
SCRIPT_COMMAND("대사지우기", LinesErase, false,
               "Erases the dialogue's text", )
SCRIPT_COMMAND("대사창감추기", WindowHide, false,
               "Fades the dialogue window and its text out; the script waits for the fade",
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("대사창보이기", WindowShow, false,
               "Fades the dialogue window and its text in; the script waits for the fade",
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("대사창스킨", WindowSkin, false,
               "Sets the dialogue window's picture; an empty name removes it",
               SCRIPT_ARG(PictureFile, "image", "the window's picture file"))
SCRIPT_COMMAND("대사출력좌표", LinesPosition, false,
               "Sets where the first dialogue row starts",
               SCRIPT_ARG(Real, "x", "its left end (design units)")
               SCRIPT_ARG(Real, "y", "its middle (design units)"))
SCRIPT_COMMAND("대사크기", LinesSize, false,
               "Sets the dialogue's font size",
               SCRIPT_ARG(Integer, "size", "in points (20 at first)"))
SCRIPT_COMMAND("대사폰트", LinesFont, false,
               "Sets the dialogue's font",
               SCRIPT_ARG(FontFile, "font", "the font file (\"nanum.ttf\" at first)"))
SCRIPT_COMMAND("색조", Tint, false,
               "Tints a picture to a colour; the script waits for the tint",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Integer, "red", "0 to 255")
               SCRIPT_ARG(Integer, "green", "0 to 255")
               SCRIPT_ARG(Integer, "blue", "0 to 255")
               SCRIPT_ARG(Real, "seconds", "how long the tint takes"))
SCRIPT_COMMAND("배경음악", Music, false,
               "Plays background music; the looping music already playing keeps playing",
               SCRIPT_ARG(SoundFile, "music", "the music file")
               SCRIPT_ARG(Real, "fadeIn", "seconds to fade in")
               SCRIPT_ARG(Flag, "loop", "\"n\" plays it once; anything else loops it"))
SCRIPT_COMMAND("배경음악끄기", MusicOff, false,
               "Fades the music out and stops it",
               SCRIPT_ARG(Real, "seconds", "how long the fade takes"))
SCRIPT_COMMAND("효과음", Effect, false,
               "Plays a sound effect",
               SCRIPT_ARG(SoundFile, "sound", "the sound file")
               SCRIPT_ARG(Flag, "loop", "\"y\" loops it until 효과음끄기; anything else plays it once"))
SCRIPT_COMMAND("효과음끄기", EffectOff, false,
               "Stops a looping sound effect",
               SCRIPT_ARG(SoundFile, "sound", "the file it was started with"))
SCRIPT_COMMAND("대사그림자색깔", LinesShadowColor, false,
               "Sets the colour of the dialogue text's shadow",
               SCRIPT_ARG(Integer, "red", "0 to 255")
               SCRIPT_ARG(Integer, "green", "0 to 255")
               SCRIPT_ARG(Integer, "blue", "0 to 255"))
SCRIPT_COMMAND("대사그림자좌표", LinesShadowPosition, false,
               "Sets the offset of the dialogue text's shadow",
               SCRIPT_ARG(Real, "x", "to the right (2 at first)")
               SCRIPT_ARG(Real, "y", "upwards (-2 at first)"))
SCRIPT_COMMAND("북마크", BookMark, false,
               "Marks where a saved game resumes; the bag and menu buttons show at names with \"Act_\"",
               SCRIPT_ARG(Text, "bookmark", "the scene's script name"))
SCRIPT_COMMAND("연속실행", ContinuousRun, false,
               "While on, every command goes on at once, without its wait",
               SCRIPT_ARG(Flag, "on", "\"y\" turns it on; anything else off"))
SCRIPT_COMMAND("선택지", Choices, false,
               "Lets the choice buttons take taps themselves, or stops them",
               SCRIPT_ARG(Flag, "on", "\"y\" enables them; anything else disables them"))
SCRIPT_COMMAND("선택지대기", ChoiceWait, false,
               "Waits until the player picks a choice button", )
SCRIPT_COMMAND("선택지버튼", ChoiceButton, false,
               "Puts a picture button on the screen that runs a script when picked",
               SCRIPT_ARG(NodeName, "name", "the button's name")
               SCRIPT_ARG(Real, "x", "where its anchor goes, from the left edge (design units, 1280 wide)")
               SCRIPT_ARG(Real, "y", "where its anchor goes, from the bottom edge (design units, 720 high)")
               SCRIPT_ARG(Real, "anchorX", "where the anchor lies across it: 0 left edge, 0.5 centre, 1 right edge")
               SCRIPT_ARG(Real, "anchorY", "where the anchor lies up it: 0 bottom edge, 0.5 centre, 1 top edge")
               SCRIPT_ARG(Integer, "z", "the drawing order: higher covers lower")
               SCRIPT_ARG(PictureFile, "normal", "its picture file")
               SCRIPT_ARG(PictureFile, "selected", "its picture file while pressed")
               SCRIPT_ARG(ScriptName, "script", "the script it runs")
               SCRIPT_ARG(Flag, "visible", "\"n\" hides the picture but keeps the button"))
SCRIPT_COMMAND("선택지범위", ChoiceArea, false,
               "Puts an invisible touch area on the screen that runs a script when picked",
               SCRIPT_ARG(NodeName, "name", "the area's name")
               SCRIPT_ARG(Real, "x", "where its anchor goes, from the left edge (design units, 1280 wide)")
               SCRIPT_ARG(Real, "y", "where its anchor goes, from the bottom edge (design units, 720 high)")
               SCRIPT_ARG(Real, "anchorX", "where the anchor lies across it: 0 left edge, 0.5 centre, 1 right edge")
               SCRIPT_ARG(Real, "anchorY", "where the anchor lies up it: 0 bottom edge, 0.5 centre, 1 top edge")
               SCRIPT_ARG(Integer, "z", "the drawing order: higher covers lower")
               SCRIPT_ARG(Real, "width", "in design units")
               SCRIPT_ARG(Real, "height", "in design units")
               SCRIPT_ARG(ScriptName, "script", "the script it runs"))
SCRIPT_COMMAND("커서", Cursor, false,
               "Sets the cursor that blinks while the script waits for a touch; an empty name removes it",
               SCRIPT_ARG(PictureFile, "image", "the cursor's picture file"))
SCRIPT_COMMAND("애니메이션생성", AnimationCreate, false,
               "Makes an empty frame animation, replacing any of that name",
               SCRIPT_ARG(AnimationName, "animation", "the animation's name")
               SCRIPT_ARG(Real, "frameTime", "seconds per frame"))
SCRIPT_COMMAND("애니메이션삭제", AnimationDelete, false,
               "Deletes a frame animation",
               SCRIPT_ARG(AnimationName, "animation", "the animation's name"))
SCRIPT_COMMAND("애니메이션추가", AnimationAdd, false,
               "Adds a frame to the end of an animation",
               SCRIPT_ARG(AnimationName, "animation", "the animation's name")
               SCRIPT_ARG(PictureFile, "image", "the frame's picture file"))
SCRIPT_COMMAND("애니메이션", Animation, false,
               "Plays an animation on a picture; the script waits for one pass unless it loops",
               SCRIPT_ARG(NodeName, "name", "the picture it plays on")
               SCRIPT_ARG(AnimationName, "animation", "the animation's name")
               SCRIPT_ARG(Flag, "loop", "\"y\" repeats it forever and goes on at once"))
SCRIPT_COMMAND("화면흔들기", ShakeScreen, false,
               "Shakes the whole screen; the script waits for the shaking",
               SCRIPT_ARG(Text, "direction", "\"상하\" up and down; any other word sideways")
               SCRIPT_ARG(Integer, "count", "how many shakes")
               SCRIPT_ARG(Integer, "distance", "how far each shake goes, in design units")
               SCRIPT_ARG(Real, "seconds", "how long all the shakes take; the script waits as long"))
SCRIPT_COMMAND("CG흔들기", ShakePicture, false,
               "Shakes one picture about its place; the script waits for the shaking",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Text, "direction", "\"상하\" up and down; any other word sideways")
               SCRIPT_ARG(Integer, "count", "how many shakes")
               SCRIPT_ARG(Integer, "distance", "how far each shake goes, in design units")
               SCRIPT_ARG(Real, "seconds", "how long all the shakes take; the script waits as long"))
SCRIPT_COMMAND("스케일", Scale, false,
               "Scales a picture; the script waits for the scaling",
               SCRIPT_ARG(NodeName, "name", "the picture's name (a choice button's name moves its picture)")
               SCRIPT_ARG(Real, "scaleX", "the new width's factor")
               SCRIPT_ARG(Real, "scaleY", "the new height's factor")
               SCRIPT_ARG(Real, "seconds", "how long the scaling takes"))
SCRIPT_COMMAND("대사높이", LinesHeight, false,
               "Sets the height of the dialogue's text area; text beyond it goes to the next page",
               SCRIPT_ARG(Integer, "height", "in design units (300 at first)"))
// Accepted with any arguments and does nothing: scripts vibrate through the play scene's callbacks.
SCRIPT_COMMAND("진동", Vibration, true,
               "Does nothing: scripts vibrate through 함수호출 callVibration1 to callVibration5", )
SCRIPT_COMMAND("해피엔딩", HappyEnding, false,
               "Marks the happy ending: the global variable \"해피엔딩\" becomes 1", )
SCRIPT_COMMAND("변수", Variable, false,
               "Sets a local variable",
               SCRIPT_ARG(VariableName, "variable", "its name")
               SCRIPT_ARG(Integer, "value", "a whole number"))
SCRIPT_COMMAND("글로벌변수", GlobalVariable, false,
               "Sets a global variable",
               SCRIPT_ARG(VariableName, "variable", "its name")
               SCRIPT_ARG(Integer, "value", "a whole number"))
SCRIPT_COMMAND("조건", Condition, false,
               "Runs a script when a variable compares true",
               SCRIPT_ARG(VariableName, "variable", "its name (an unset one reads 0)")
               SCRIPT_ARG(Text, "comparison", "\"크다\" greater, \"작다\" less, \"같다\" equal, \"틀리다\" different")
               SCRIPT_ARG(Integer, "value", "what the variable is compared with")
               SCRIPT_ARG(ScriptName, "script", "the script to run when it holds"))
SCRIPT_COMMAND("조건문", ConditionElse, false,
               "Runs one script or another by how a variable compares",
               SCRIPT_ARG(VariableName, "variable", "its name (an unset one reads 0)")
               SCRIPT_ARG(Text, "comparison", "\"크다\" greater, \"작다\" less, \"같다\" equal, \"틀리다\" different")
               SCRIPT_ARG(Integer, "value", "what the variable is compared with")
               SCRIPT_ARG(ScriptName, "ifTrue", "the script to run when it holds")
               SCRIPT_ARG(ScriptName, "ifFalse", "the script to run when it does not"))
SCRIPT_COMMAND("변수삭제", VariableDelete, false,
               "Deletes a variable: it reads 0 again",
               SCRIPT_ARG(VariableName, "variable", "its name"))
SCRIPT_COMMAND("연산", Arithmetic, false,
               "Changes a variable that is set by adding, subtracting, multiplying or dividing",
               SCRIPT_ARG(VariableName, "variable", "its name")
               SCRIPT_ARG(Text, "operation", "\"더하기\" add, \"빼기\" subtract, \"곱하기\" multiply, \"나누기\" divide")
               SCRIPT_ARG(Integer, "operand", "a whole number"))
SCRIPT_COMMAND("언어", Language, false,
               "Runs a script when the language is Korean",
               SCRIPT_ARG(Text, "language", "\"한국어\" runs the script; any other word nothing")
               SCRIPT_ARG(ScriptName, "script", "the script to run"))
SCRIPT_COMMAND("터치이미지", TouchImage, false,
               "Sets the picture shown under the finger at every touch",
               SCRIPT_ARG(PictureFile, "image", "the picture file"))
SCRIPT_COMMAND("버튼터치이미지", ButtonTouchImage, false,
               "Sets the picture shown under the finger on a pressed choice button",
               SCRIPT_ARG(PictureFile, "image", "the picture file"))
SCRIPT_COMMAND("터치이미지삭제", TouchImageDelete, false,
               "Removes the touch picture", )
SCRIPT_COMMAND("버튼터치이미지삭제", ButtonTouchImageDelete, false,
               "Removes the choice buttons' touch picture", )
SCRIPT_COMMAND("텍스트", Text, true,
               "Shows a text label made of the words after the arguments (\\n breaks a line)",
               SCRIPT_ARG(NodeName, "name", "the label's name")
               SCRIPT_ARG(Integer, "x", "where its anchor goes, from the left edge (design units)")
               SCRIPT_ARG(Integer, "y", "where its anchor goes, from the bottom edge (design units)")
               SCRIPT_ARG(Real, "anchorX", "where the anchor lies across it: 0 left edge, 0.5 centre, 1 right edge")
               SCRIPT_ARG(Real, "anchorY", "where the anchor lies up it: 0 bottom edge, 0.5 centre, 1 top edge")
               SCRIPT_ARG(Integer, "z", "the drawing order: higher covers lower")
               SCRIPT_ARG(Integer, "size", "the font size")
               SCRIPT_ARG(FontFile, "font", "the font file")
               SCRIPT_ARG(Integer, "red", "0 to 255")
               SCRIPT_ARG(Integer, "green", "0 to 255")
               SCRIPT_ARG(Integer, "blue", "0 to 255")
               SCRIPT_ARG(Flag, "visible", "\"y\" shows it; anything else adds it invisible, ready to fade in"))
SCRIPT_COMMAND("함수호출", CallFunction, false,
               "Runs a callback of the play scene (a puzzle, a place, the ending), which resumes the script",
               SCRIPT_ARG(CallbackName, "callback", "the callback's name"))
SCRIPT_COMMAND("음성", Voice, false,
               "Plays a voice line, cutting off the one playing",
               SCRIPT_ARG(SoundFile, "voice", "the sound file"))
SCRIPT_COMMAND("음성끔", VoiceOff, false,
               "Stops the voice line", )
// clang-format on

#undef SCRIPT_COMMAND
#undef SCRIPT_ARG
