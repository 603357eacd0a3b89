#pragma once

// The windows are laid out for Verdana and Tahoma. Where those are missing (off Windows), Liberation
// Sans stands in: narrower than the usual substitute, it keeps the captions inside their boxes.
void InstallFontSubstitutes();
