// The plan window's Print: the system's Print dialog, then the plan on
// paper (PlanPrintBlocks) laid out at the printer's own resolution, with
// fonts made for the printer, margins, and a page number at each foot.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <string>
#include <vector>

#include "calc/plan_print.h"
#include "calc/scratches.h"
#include "ui/plan/plan_state.h"
#include "ui/win32/unicode.h"

namespace tallyhorn {
namespace {

// The margin from each edge of the paper, in hundredths of an inch.
constexpr int kMarginHundredths = 75;
// Type sizes in points.
constexpr int kTitlePoints = 16;
constexpr int kHeadingPoints = 12;
constexpr int kTextPoints = 10;

// The fonts of a printed page, made for the printer's DC and deleted with
// it.
class PrintFonts {
 public:
  explicit PrintFonts(HDC dc)
      : fonts_{Make(dc, kTitlePoints, true), Make(dc, kHeadingPoints, true), Make(dc, kTextPoints, true),
               Make(dc, kTextPoints, false)} {}
  ~PrintFonts() {
    for (HFONT font : fonts_) {
      if (font != nullptr) DeleteObject(font);
    }
  }
  PrintFonts(const PrintFonts&) = delete;
  PrintFonts& operator=(const PrintFonts&) = delete;

  bool Made() const {
    return std::all_of(fonts_.begin(), fonts_.end(), [](HFONT font) { return font != nullptr; });
  }
  HFONT Of(PrintStyle style) const {
    switch (style) {
      case PrintStyle::kTitle: return fonts_[0];
      case PrintStyle::kHeading: return fonts_[1];
      case PrintStyle::kSubheading: return fonts_[2];
      default: return fonts_[3];
    }
  }

 private:
  // A font `points` high at the printer's vertical resolution.
  static HFONT Make(HDC dc, int points, bool bold) {
    return CreateFontW(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                       FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"Arial");
  }

  std::array<HFONT, 4> fonts_;
};

// Where the page's lines go, in the printable area's device units.
struct PageFrame {
  RECT body{};        // the lines of the blocks
  int footerTop = 0;  // the page number's line
  int lineHeight = 0;  // of a line of text
  int indent = 0;     // of an indented line
  int headingGap = 0;  // the space above a section's heading
  int columnGap = 0;   // between a table's columns
};

PageFrame FrameOf(HDC dc, const PrintFonts& fonts) {
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
  const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  int paperWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  int paperHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  if (paperWidth <= 0) paperWidth = width + 2 * offsetX;
  if (paperHeight <= 0) paperHeight = height + 2 * offsetY;
  const int marginX = MulDiv(kMarginHundredths, dpiX, 100);
  const int marginY = MulDiv(kMarginHundredths, dpiY, 100);

  // The margins are measured from the paper's edges, and never reach into
  // what the printer cannot print.
  PageFrame frame;
  RECT area{std::max(0, marginX - offsetX), std::max(0, marginY - offsetY),
            std::min(width, paperWidth - offsetX - marginX), std::min(height, paperHeight - offsetY - marginY)};
  TEXTMETRICW text{};
  SelectObject(dc, fonts.Of(PrintStyle::kText));
  GetTextMetricsW(dc, &text);
  const int line = text.tmHeight + text.tmExternalLeading;
  frame.footerTop = area.bottom - line;
  frame.lineHeight = line;
  frame.body = area;
  frame.body.bottom = frame.footerTop - line;  // a blank line above the page number
  frame.indent = dpiX / 4;
  frame.headingGap = line / 2;
  frame.columnGap = dpiX / 4;
  return frame;
}

/*
 * Measures and draws the lines: a line of text wraps at blanks within the
 * body's width (so a long race line is never cut at the right edge); a
 * table's row is one line, its columns as wide as their widest cell in the
 * whole plan, the first left-aligned and the others right-aligned.
 */
class LinePainter {
 public:
  LinePainter(HDC dc, const PrintFonts& fonts, const PageFrame& frame, const std::vector<PrintBlock>& blocks)
      : dc_(dc), fonts_(fonts), frame_(frame) {
    SelectObject(dc_, fonts_.Of(PrintStyle::kColumns));
    for (const PrintBlock& block : blocks) {
      for (const auto* lines : {&block.lines, &block.repeat}) {
        for (const PrintLine& line : *lines) {
          if (line.style != PrintStyle::kColumns) continue;
          if (widths_.size() < line.cells.size()) widths_.resize(line.cells.size(), 0);
          for (std::size_t i = 0; i < line.cells.size(); ++i) widths_[i] = std::max(widths_[i], Width(line.cells[i]));
        }
      }
    }
  }

  int Height(const PrintLine& line) {
    RECT rect = Box(line, 0);
    if (line.style != PrintStyle::kColumns) {
      SelectObject(dc_, fonts_.Of(line.style));
      const std::wstring text = Utf16Of(line.cells.empty() ? std::string() : line.cells[0]);
      DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect, kFormat | DT_CALCRECT);
    } else {
      rect.bottom = rect.top + LineHeight(line.style);
    }
    return GapAbove(line.style) + (rect.bottom - rect.top);
  }

  int Height(const std::vector<PrintLine>& lines) {
    int height = 0;
    for (const PrintLine& line : lines) height += Height(line);
    return height;
  }

  // Draws the line with its top at y; returns the y below it.
  int Draw(const PrintLine& line, int y) {
    const int height = Height(line);
    RECT rect = Box(line, y + GapAbove(line.style));
    rect.bottom = y + height;
    SelectObject(dc_, fonts_.Of(line.style));
    if (line.style != PrintStyle::kColumns) {
      const std::wstring text = Utf16Of(line.cells.empty() ? std::string() : line.cells[0]);
      DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect, kFormat);
      return y + height;
    }
    int right = rect.left;
    for (std::size_t i = 0; i < line.cells.size() && i < widths_.size(); ++i) {
      right += widths_[i] + (i == 0 ? 0 : frame_.columnGap);
      const std::wstring text = Utf16Of(line.cells[i]);
      RECT cell{i == 0 ? rect.left : right - widths_[i], rect.top, right, rect.bottom};
      DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &cell,
                DT_NOPREFIX | DT_SINGLELINE | (i == 0 ? DT_LEFT : DT_RIGHT));
    }
    return y + height;
  }

 private:
  static constexpr UINT kFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

  RECT Box(const PrintLine& line, int top) const {
    const int left = frame_.body.left + (line.style == PrintStyle::kIndented ? frame_.indent : 0);
    return RECT{left, top, frame_.body.right, top};
  }

  int GapAbove(PrintStyle style) const {
    return style == PrintStyle::kHeading || style == PrintStyle::kSubheading ? frame_.headingGap : 0;
  }

  int LineHeight(PrintStyle style) {
    TEXTMETRICW text{};
    SelectObject(dc_, fonts_.Of(style));
    GetTextMetricsW(dc_, &text);
    return text.tmHeight + text.tmExternalLeading;
  }

  int Width(const std::string& cell) {
    const std::wstring text = Utf16Of(cell);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

  HDC dc_;
  const PrintFonts& fonts_;
  const PageFrame& frame_;
  std::vector<int> widths_;
};

// Why printing stopped, for the message; the system's error as a number.
std::string Failure(const char* step) {
  return std::string("The plan is not printed: ") + step + " (error " + std::to_string(GetLastError()) +
         "). Check the printer and try again.";
}

/*
 * Prints the blocks as one document on the DC, into the file `output` when
 * it is given; "" when it is printed, otherwise what went wrong. A document
 * begun and not finished is aborted.
 */
std::string PrintBlocks(HDC dc, const std::vector<PrintBlock>& blocks, const std::wstring& title,
                        const std::wstring& output) {
  const PrintFonts fonts(dc);
  if (!fonts.Made()) return Failure("its fonts could not be made for the printer");
  const PageFrame frame = FrameOf(dc, fonts);
  if (frame.body.bottom <= frame.body.top || frame.body.right <= frame.body.left) {
    return "The plan is not printed: the paper is too small for its margins.";
  }
  LinePainter painter(dc, fonts, frame, blocks);
  std::vector<BlockSize> sizes;
  for (const PrintBlock& block : blocks) {
    sizes.push_back({painter.Height(block.lines), painter.Height(block.repeat), block.keepWithNext});
  }
  const std::vector<PrintPage> pages = PaginateBlocks(sizes, frame.body.bottom - frame.body.top);

  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = title.c_str();
  document.lpszOutput = output.empty() ? nullptr : output.c_str();
  if (StartDocW(dc, &document) <= 0) return Failure("the printer did not take the document");
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (StartPage(dc) <= 0) {
      AbortDoc(dc);
      return Failure("the printer did not start a page");
    }
    int y = frame.body.top;
    for (const PagePiece& piece : pages[p]) {
      if (piece.repeat) {
        for (const PrintLine& line : blocks[piece.block].repeat) y = painter.Draw(line, y);
      }
      for (const PrintLine& line : blocks[piece.block].lines) y = painter.Draw(line, y);
    }
    SelectObject(dc, fonts.Of(PrintStyle::kText));
    const std::wstring number = Utf16Of(PageNumberText(p + 1, pages.size()));
    RECT foot{frame.body.left, frame.footerTop, frame.body.right, frame.footerTop + frame.lineHeight};
    DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &foot, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    if (EndPage(dc) <= 0) {
      AbortDoc(dc);
      return Failure("the printer did not finish a page");
    }
  }
  if (EndDoc(dc) <= 0) return Failure("the printer did not finish the document");
  return "";
}

// Today's date as the person's settings write it in full.
std::string Today() {
  std::array<wchar_t, 128> date{};
  if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, date.data(),
                      static_cast<int>(date.size()), nullptr) == 0) {
    return "";
  }
  return Utf8Of(date.data());
}

/*
 * The file to print into when the Print dialog's "Print to file" is ticked,
 * asked here as the printer's data needs a name before the document
 * starts (the spooler of every system does not ask itself); "" when the
 * person cancels.
 */
std::wstring AskPrintFile(HWND owner) {
  std::array<wchar_t, MAX_PATH> name{};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"Printer files (*.prn)\0*.prn\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrDefExt = L"prn";
  dialog.lpstrTitle = L"Print to file";
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                 OFN_NOREADONLYRETURN;
  return GetSaveFileNameW(&dialog) ? std::wstring(name.data()) : std::wstring();
}

}  // namespace

void PrintPlan(PlanWindowState& state) {
  if (state.plan.Empty()) {
    MessageBeep(MB_ICONWARNING);
    return;
  }
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = state.window;
  // Copies and collation are left to the printer (its DEVMODE): the
  // document is printed once.
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  const BOOL chosen = PrintDlgW(&dialog);
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (!chosen) {
    // Cancel prints nothing and says nothing.
    const DWORD error = CommDlgExtendedError();
    if (error == PDERR_NODEFAULTPRN) {
      Warn(state.window, "The plan is not printed: no printer is installed.");
    } else if (error != 0) {
      Warn(state.window, "The plan is not printed: the Print dialog failed (error " + std::to_string(error) + ").");
    }
    return;
  }
  if (dialog.hDC == nullptr) {
    Warn(state.window, "The plan is not printed: the printer could not be opened.");
    return;
  }
  std::wstring output;
  if ((dialog.Flags & PD_PRINTTOFILE) != 0) {
    output = AskPrintFile(state.window);
    if (output.empty()) {
      DeleteDC(dialog.hDC);
      return;
    }
  }

  // The totals need the distinct count: the one the window has, or while
  // it is still running, one made here.
  const HCURSOR cursor = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // the hourglass
  DistinctByPool distinct;
  if (state.distinct) {
    distinct = *state.distinct;
  } else {
    const std::atomic<bool> never{false};
    distinct = CountDistinctByPool(TicketsAsTheyRun(state.plan.Tickets(), state.plan.Races()), never)
                   .value_or(DistinctByPool{});
  }
  const std::string name = Utf8Of(PlanName(state));
  const std::vector<PrintBlock> blocks = PlanPrintBlocks(state.plan, distinct, name, Today());
  const std::wstring title = Utf16Of("Tallyhorn plan - " + name);
  const std::string failure = PrintBlocks(dialog.hDC, blocks, title, output);
  DeleteDC(dialog.hDC);
  SetCursor(cursor);
  if (!failure.empty()) Warn(state.window, failure);
}

}  // namespace tallyhorn
