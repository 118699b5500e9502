// Reading a ticket written in the calculator's own notation, the first line of
// the ticket box: "$1 Trifecta: 1,2 / 5 / 3,4" or "$0.10 Pick-4: 1-3 / ALL / 7 / 2,9".
// The window (pasted and typed tickets) and tallyhorn-cli read through here,
// so both take the same notation and name each fault in the same words.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/card.h"
#include "calc/horses.h"
#include "calc/ticket.h"
#include "calc/wager.h"

namespace tallyhorn {

// What a horse listed beyond its row's field does.
enum class FieldRule {
  kFixed,  // it is an error: the fields are given (tallyhorn-cli)
  kGrow,   // the row's field grows to its highest listed horse; in a one-race
           // bet the one field grows to the highest horse of any row (the window)
};

// The kind of fault, for a front end that adds advice of its own.
enum class ReadFault {
  kNone,
  kNoUnitPrice,     // the text does not start with "$"
  kFieldTooSmall,   // a horse, a range or ALL needs a larger field (never above 20)
  kSeveralTickets,  // a text that is to hold one ticket holds two or more
  kOther,
};

// Either a ticket or the reason the text is not one, never both. The
// reason is a sentence that names a row as the form labels it: "In the 2nd
// row, horse 14 is beyond the field of 12."
struct TicketReading {
  std::optional<Ticket> ticket;
  std::string error;
  ReadFault fault = ReadFault::kNone;
};

/*
 * Reads one ticket: "$UNIT BETNAME: ROW / ROW / ...". The unit is any price
 * of whole cents from $0.01 to $1,000 ("$0.50", "$1.50", "$25"); the bet
 * name is matched without regard to case; a row lists horse numbers, ranges
 * such as "1-4" and "ALL", separated by commas, with blanks allowed around
 * every separator. No horse is above 20. A position bet
 * reads all its rows against the first row's field, as the window does; ALL is
 * every horse of the row's field once any growth is done.
 *
 * Every number follows one rule: digits, with any leading zeros and blanks
 * around them; a price may add a point and cents, with any trailing zeros
 * ("$01", "$1.00" and "$1.000" are "$1"; "$0.1" is "$0.10"). Blanks are the
 * ASCII ones and the invisible ones text copied from web pages and chats
 * brings along (IsBlankCodePoint), wherever they are. Pure: the result depends
 * on the arguments alone.
 */
TicketReading ReadTicket(std::string_view text, const FieldSizes& fields, FieldRule rule);

// Which notation a reading takes. Plan files are read in the plain one;
// the bulk reading of tallyhorn-cli, which has the card's race lines, takes
// races and grades as well, and so does the calculator, which keeps a
// ticket's race and refuses its grades (it has no card).
enum class TicketNotation {
  kPlain,           // a race after the bet name or a grade in a row is an error
  kRacesAndGrades,  // "$0.50 Pick-4 R5: A,12 / AB / ALL / C"
};

/*
 * Reads one ticket in the given notation; kPlain is ReadTicket above. With
 * kRacesAndGrades the bet name may be followed by its race, "R5" in any
 * case (a Pick-N's first leg, whose legs run on the races after it; a
 * one-race bet's race; every race from 1 to 99), and a row's items may
 * include grade sets: words of the letters A, B and C, each at most once,
 * in any order and case ("A", "AB", "BCA"), standing for the horses of the
 * leg's race graded with any of them. A grade needs the ticket's race.
 *
 * A ticket without a race is read whole, as ReadTicket reads it. One with a
 * race is not yet resolved: its rows hold the horses named by number and
 * its grades the sets written (kGradeX for ALL), its fields are 0, and
 * ResolveTicket makes it whole against the card.
 */
TicketReading ReadTicket(std::string_view text, const FieldSizes& fields, FieldRule rule, TicketNotation notation);

// What resolving a ticket against a card came to: an error (the ticket is
// refused) or a note (the ticket is kept); at most one of them.
struct Resolution {
  std::string error;
  std::string note;
};

/*
 * Makes a ticket read with kRacesAndGrades whole; a ticket without a race
 * is left as it is. Each leg whose race has a race line takes that race's
 * field, fixed: a horse beyond it is an error and ALL is that field; a
 * leg without a race line takes its field from fields and rule as
 * ReadTicket does. A ticket with a grade in any row needs a race line for
 * every race it covers ("Race 6 has no grades; ...").
 * Grades add the horses the card grades with them. A row left with no
 * horse (a grade no horse has) keeps the ticket, which covers nothing; the
 * note names the race of its first empty row.
 */
Resolution ResolveTicket(Ticket& ticket, const Card& card, const FieldSizes& fields, FieldRule rule);

// The race of the row of a ticket with a race: a Pick-N's leg runs on the
// race after the previous leg's, every row of a one-race bet on its race.
int RaceOfRow(const Ticket& ticket, Row row);

/*
 * Reads a text that is to hold exactly one ticket: a pasted or typed
 * ticket, a command-line argument. Blank lines, "#" lines and "Bets:" lines
 * are skipped. One ticket line among lines that are no ticket is refused
 * with the first such line's reason ("Line 2 is not a ticket: ..."), so a
 * stray line is named rather than counted; two or more good tickets are
 * refused as such (kSeveralTickets). A text with no good ticket at all gets
 * the reason of its first ticket line.
 */
TicketReading ReadOneTicket(std::string_view text, const FieldSizes& fields, FieldRule rule);
// The same in the given notation (ReadTicket's fourth argument).
TicketReading ReadOneTicket(std::string_view text, const FieldSizes& fields, FieldRule rule, TicketNotation notation);

/*
 * The sentence naming a line of text that is not a ticket, with the
 * reader's reason as a clause after the colon: its first letter in lower
 * case and one full stop at the end, whether the reason brought its own or
 * not. "Line 2 is not a ticket: in Race B, there is no horse 21; a race has
 * at most 20 horses."
 */
// `kind` names what the line should have been: "a race line" for one that
// starts as a race line does.
std::string NotATicketSentence(std::size_t line, std::string_view reason, std::string_view kind = "a ticket");

// The price of a text that is a price and nothing else ("$0.50", blanks
// around allowed), read as a ticket's unit is; nothing for any other text.
std::optional<UnitCents> ReadUnitPrice(std::string_view text);

// Lines that hold no ticket: blank lines, lines starting with "#", the
// "Bets:" line that comes along when the whole ticket box is copied, and the
// "Tickets:" summary line and "Scratched R6 #4: ..." lines tallyhorn-cli
// writes, so its output reads back.
bool IsSkippedLine(std::string_view line);

// A line starting with "#" after any blanks: a note of the player's, which a
// plan keeps among its tickets. Every note is also a skipped line.
bool IsNoteLine(std::string_view line);

// The lines of a text that are not skipped lines, each without its line
// end.
std::vector<std::string_view> TicketLines(std::string_view text);

}  // namespace tallyhorn
