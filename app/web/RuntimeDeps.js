// Emscripten runtime helpers that SDL's Web Audio code calls from its inline JavaScript, which the
// linker cannot see: listed as dependencies of a function the link always includes.
mergeInto(LibraryManager.library, {
  lanternfly_runtime_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  lanternfly_runtime_deps: function () {},
});
