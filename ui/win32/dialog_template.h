// A dialog template made in memory, item by item, so a small box needs no
// resource of its own: the header (style, item count, size, no menu, the
// default class, the title, an 8-point "MS Shell Dlg"), then each item on
// a DWORD boundary with its style, place, ID, class atom and text. Hand
// Get() to DialogBoxIndirectParamW while the template lives.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

namespace tallyhorn {

class DialogTemplate {
 public:
  DialogTemplate(const wchar_t* title, DWORD style, short width, short height) {
    Dword(style | DS_SETFONT);
    Dword(0);  // extended style
    words_.push_back(0);  // the items, counted as they are added
    for (const short length : {short{0}, short{0}, width, height}) words_.push_back(static_cast<WORD>(length));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    Text(title);
    words_.push_back(8);  // the font's points
    Text(L"MS Shell Dlg");
  }

  // The system classes a control can be of.
  static constexpr WORD kButton = 0x80;
  static constexpr WORD kEdit = 0x81;
  static constexpr WORD kStatic = 0x82;

  // One control of a system class.
  void Add(WORD systemClass, const wchar_t* text, DWORD style, int id, short x, short y, short width, short height) {
    if (words_.size() % 2 != 0) words_.push_back(0);  // items start on a DWORD
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (const short length : {x, y, width, height}) words_.push_back(static_cast<WORD>(length));
    words_.push_back(static_cast<WORD>(id));
    words_.push_back(0xFFFF);
    words_.push_back(systemClass);
    Text(text);
    words_.push_back(0);  // no creation data
    ++words_[4];
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Text(const wchar_t* text) {
    for (; *text != L'\0'; ++text) words_.push_back(static_cast<WORD>(*text));
    words_.push_back(0);
  }

  std::vector<WORD> words_;
};

}  // namespace tallyhorn
