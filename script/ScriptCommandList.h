// The command words of the script language, one row each, in the order the dispatcher tests them: the
// one place a word is spelt. The enum, the word table, the handler declarations and the handler table
// are each generated from it, so adding a word is a row here and its handler.
//
//   SCRIPT_COMMAND(word, Name, textAfter, arguments)
//     word       the command word, UTF-8, matched byte for byte
//     Name       the ScriptCommand enumerator; the word's handler is CScriptLayer::OnName
//     textAfter  true when every word after the fixed arguments is read as text
//     arguments  the fixed arguments read after the word, in order, each SCRIPT_ARG(kind) (ScriptArg:
//                the linter checks names, files and numbers by it); the count is their number
//
// A file that includes this defines SCRIPT_COMMAND (and SCRIPT_ARG where it reads the arguments); both
// are undefined at the end, so the list can be read again with other definitions. A reader names the
// columns it uses and ends with `...`, so a column added to the rows (or to SCRIPT_ARG) changes only the
// readers that use it.

// clang-format off
SCRIPT_COMMAND("CG", CG, false,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(PictureFile) SCRIPT_ARG(Real) SCRIPT_ARG(Real)
               SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Integer) SCRIPT_ARG(Flag))
SCRIPT_COMMAND("DCG", DCG, false, SCRIPT_ARG(NodeName))
SCRIPT_COMMAND("ALLDCG", ALLDCG, false, )
SCRIPT_COMMAND("페이드인", FadeIn, false, SCRIPT_ARG(NodeName) SCRIPT_ARG(Real))
SCRIPT_COMMAND("페이드아웃", FadeOut, false, SCRIPT_ARG(NodeName) SCRIPT_ARG(Real))
SCRIPT_COMMAND("대기", Wait, false, )
SCRIPT_COMMAND("이동", Move, false, SCRIPT_ARG(NodeName) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real))
SCRIPT_COMMAND("딜레이", Delay, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("스크립트", CallScript, false, SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("스크립트타이머", ScriptTimer, false, SCRIPT_ARG(ScriptName) SCRIPT_ARG(Real))
SCRIPT_COMMAND("스크립트타이머해제", ScriptTimerOff, false, )
SCRIPT_COMMAND("스크립트클린", ScriptClean, false, SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("대사", Lines, true, )
SCRIPT_COMMAND("대사길이", LinesWidth, false, SCRIPT_ARG(Integer))
SCRIPT_COMMAND("대사감추기", LinesHide, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사새줄", LinesNewRow, false, )
SCRIPT_COMMAND("대사색깔", LinesColor, false, SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer))
SCRIPT_COMMAND("대사속도", LinesSpeed, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사잇기", LinesContinue, true, )
SCRIPT_COMMAND("대사정렬", LinesAlign, false, SCRIPT_ARG(Text))
SCRIPT_COMMAND("대사줄간격", LinesRowPitch, false, SCRIPT_ARG(Integer))
SCRIPT_COMMAND("대사지우기", LinesErase, false, )
SCRIPT_COMMAND("대사창감추기", WindowHide, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사창보이기", WindowShow, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사창스킨", WindowSkin, false, SCRIPT_ARG(PictureFile))
SCRIPT_COMMAND("대사출력좌표", LinesPosition, false, SCRIPT_ARG(Real) SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사크기", LinesSize, false, SCRIPT_ARG(Integer))
SCRIPT_COMMAND("대사폰트", LinesFont, false, SCRIPT_ARG(FontFile))
SCRIPT_COMMAND("색조", Tint, false,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Real))
SCRIPT_COMMAND("배경음악", Music, false, SCRIPT_ARG(SoundFile) SCRIPT_ARG(Real) SCRIPT_ARG(Flag))
SCRIPT_COMMAND("배경음악끄기", MusicOff, false, SCRIPT_ARG(Real))
SCRIPT_COMMAND("효과음", Effect, false, SCRIPT_ARG(SoundFile) SCRIPT_ARG(Flag))
SCRIPT_COMMAND("효과음끄기", EffectOff, false, SCRIPT_ARG(SoundFile))
SCRIPT_COMMAND("대사그림자색깔", LinesShadowColor, false, SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer))
SCRIPT_COMMAND("대사그림자좌표", LinesShadowPosition, false, SCRIPT_ARG(Real) SCRIPT_ARG(Real))
SCRIPT_COMMAND("북마크", BookMark, false, SCRIPT_ARG(Text))
SCRIPT_COMMAND("연속실행", ContinuousRun, false, SCRIPT_ARG(Flag))
SCRIPT_COMMAND("선택지", Choices, false, SCRIPT_ARG(Flag))
SCRIPT_COMMAND("선택지대기", ChoiceWait, false, )
SCRIPT_COMMAND("선택지버튼", ChoiceButton, false,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real)
               SCRIPT_ARG(Integer) SCRIPT_ARG(PictureFile) SCRIPT_ARG(PictureFile) SCRIPT_ARG(ScriptName)
               SCRIPT_ARG(Flag))
SCRIPT_COMMAND("선택지범위", ChoiceArea, false,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real)
               SCRIPT_ARG(Integer) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("커서", Cursor, false, SCRIPT_ARG(PictureFile))
SCRIPT_COMMAND("애니메이션생성", AnimationCreate, false, SCRIPT_ARG(AnimationName) SCRIPT_ARG(Real))
SCRIPT_COMMAND("애니메이션삭제", AnimationDelete, false, SCRIPT_ARG(AnimationName))
SCRIPT_COMMAND("애니메이션추가", AnimationAdd, false, SCRIPT_ARG(AnimationName) SCRIPT_ARG(PictureFile))
SCRIPT_COMMAND("애니메이션", Animation, false, SCRIPT_ARG(NodeName) SCRIPT_ARG(AnimationName) SCRIPT_ARG(Flag))
SCRIPT_COMMAND("화면흔들기", ShakeScreen, false,
               SCRIPT_ARG(Text) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Real))
SCRIPT_COMMAND("CG흔들기", ShakePicture, false,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(Text) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Real))
SCRIPT_COMMAND("스케일", Scale, false, SCRIPT_ARG(NodeName) SCRIPT_ARG(Real) SCRIPT_ARG(Real) SCRIPT_ARG(Real))
SCRIPT_COMMAND("대사높이", LinesHeight, false, SCRIPT_ARG(Integer))
// Accepted with any arguments and does nothing: scripts vibrate through the play scene's callbacks.
SCRIPT_COMMAND("진동", Vibration, true, )
SCRIPT_COMMAND("해피엔딩", HappyEnding, false, )
SCRIPT_COMMAND("변수", Variable, false, SCRIPT_ARG(VariableName) SCRIPT_ARG(Integer))
SCRIPT_COMMAND("글로벌변수", GlobalVariable, false, SCRIPT_ARG(VariableName) SCRIPT_ARG(Integer))
SCRIPT_COMMAND("조건", Condition, false,
               SCRIPT_ARG(VariableName) SCRIPT_ARG(Text) SCRIPT_ARG(Integer) SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("조건문", ConditionElse, false,
               SCRIPT_ARG(VariableName) SCRIPT_ARG(Text) SCRIPT_ARG(Integer) SCRIPT_ARG(ScriptName)
               SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("변수삭제", VariableDelete, false, SCRIPT_ARG(VariableName))
SCRIPT_COMMAND("연산", Arithmetic, false, SCRIPT_ARG(VariableName) SCRIPT_ARG(Text) SCRIPT_ARG(Integer))
SCRIPT_COMMAND("언어", Language, false, SCRIPT_ARG(Text) SCRIPT_ARG(ScriptName))
SCRIPT_COMMAND("터치이미지", TouchImage, false, SCRIPT_ARG(PictureFile))
SCRIPT_COMMAND("버튼터치이미지", ButtonTouchImage, false, SCRIPT_ARG(PictureFile))
SCRIPT_COMMAND("터치이미지삭제", TouchImageDelete, false, )
SCRIPT_COMMAND("버튼터치이미지삭제", ButtonTouchImageDelete, false, )
SCRIPT_COMMAND("텍스트", Text, true,
               SCRIPT_ARG(NodeName) SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Real) SCRIPT_ARG(Real)
               SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(FontFile) SCRIPT_ARG(Integer)
               SCRIPT_ARG(Integer) SCRIPT_ARG(Integer) SCRIPT_ARG(Flag))
SCRIPT_COMMAND("함수호출", CallFunction, false, SCRIPT_ARG(CallbackName))
SCRIPT_COMMAND("음성", Voice, false, SCRIPT_ARG(SoundFile))
SCRIPT_COMMAND("음성끔", VoiceOff, false, )
// clang-format on

#undef SCRIPT_COMMAND
#undef SCRIPT_ARG
