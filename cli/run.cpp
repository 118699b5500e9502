#include "cli/run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "calc/card.h"
#include "calc/ticket_read.h"
#include "calc/distinct.h"
#include "calc/outcomes.h"
#include "calc/scratches.h"
#include "calc/summary.h"
#include "calc/text.h"

namespace tallyhorn::cli {
namespace {

constexpr std::string_view kProgram = "tallyhorn-cli";

// Standard input is read this many bytes at a time.
constexpr std::size_t kInputChunk = 64 * 1024;

constexpr std::string_view kHelp =
    "Usage: tallyhorn-cli [--field N | --fields A,B,...] [TICKET...]\n"
    "\n"
    "Counts the bets and the cost of exotic wager tickets written as the\n"
    "calculator's ticket box writes them and, for two or more tickets, how many\n"
    "different combinations they cover together.\n"
    "\n"
    "Each TICKET is one argument. With none, tickets are read from standard input,\n"
    "one per line (UTF-8, ASCII or UTF-16, told from the first 64 KiB); blank\n"
    "lines, lines starting with #, the \"Bets:\" line copied from the ticket box\n"
    "along with a ticket and the \"Tickets:\" line and grade tables this program\n"
    "writes are skipped, so its output reads back. Standard input holds at\n"
    "most 1,000,000 tickets, each line at most 65,536 bytes; a longer line is\n"
    "rejected unless it starts as a skipped line does.\n"
    "\n"
    "A ticket:  $UNIT BETNAME: ROW / ROW / ...\n"
    "  UNIT     the price of one combination, whole cents from $0.01 to $1,000:\n"
    "           $0.05 $0.50 $1 $1.50 $25 ...\n"
    "  BETNAME  one race, rows 1st, 2nd, ...: Exacta (2 rows), Trifecta (3),\n"
    "           Superfecta (4), Superfecta-5 (5), Superfecta-6 (6);\n"
    "           races A, B, ...: Pick-3 to Pick-8 (3 to 8 rows); any case\n"
    "  ROW      horses separated by commas: numbers (7), ranges (1-4) and ALL\n"
    "           (every horse of the row's field)\n"
    "With no --field or --fields option a row's field is 12 horses, or its highest\n"
    "listed horse when that is higher, and ALL takes that field: every line the\n"
    "calculator writes (a ticket box's first line, a plan file) reads as it is.\n"
    "With either option the fields are fixed and a horse above its row's field\n"
    "is an error. No race has more than 20 horses.\n"
    "In a one-race bet no combination uses a horse twice.\n"
    "\n"
    "Race lines grade the card: \"Race 6: A 3  B 1,2,5  C 8-10  field 10\", anywhere\n"
    "among the tickets. A ticket names its race after the bet name, \"$1 Pick-4 R5:\"\n"
    "(a Pick-N's legs run on races 5, 6, ...), and its rows may then hold grades:\n"
    "A, B, C or a mix such as AB, for the horses of the leg's race so graded\n"
    "(\"A,12 / AB / ALL / C\"). A race with a race line has that field. Tickets\n"
    "print their horses; each bet type and race on the card then prints how much\n"
    "it holds on the outcomes of each pattern of grades.\n"
    "A race line may end with odds, one entry per horse from horse 1:\n"
    "\"Race 6: A 3  field 5  odds 5/2 3 EVEN 12.5% -\", each N/M or N-M (N to M),\n"
    "N (N to 1), EVEN, P% (the player's own chance) or - for none. When every\n"
    "horse of a ticket's races has odds, its Bets line adds \"Chance: 12.34%\", the\n"
    "chance it hits, and its table the pool's chance of a hit, what a hit must\n"
    "pay to give back the pool's cost, and each pattern's chance covered \"of\"\n"
    "its whole chance.\n"
    "Before its odds a race line may name scratched horses and the favourite:\n"
    "\"Race 6: A 3  field 8  scratched 4,7  favourite 2\". A one-race bet's\n"
    "combinations with a scratched horse are refunded and its line drops the\n"
    "horse; a Pick-N's run on the favourite (the named one, or the running horse\n"
    "with the lowest odds) and are refunded while the race has none. After the\n"
    "summary line, \"Scratched R6 #4: ...\" tells what each scratched horse did.\n"
    "\n"
    "Numbers, the same rule everywhere (horses, prices, --field, --fields):\n"
    "digits, with any leading zeros (007 is 7); a price may add a point and cents,\n"
    "with any trailing zeros ($1.000 is $1, $0.1 is $0.10). Blanks are allowed\n"
    "around every number and separator, and no-break spaces, zero-width spaces\n"
    "and byte-order marks count as blanks wherever they are.\n"
    "\n"
    "Options:\n"
    "  --field N         every row's field is N horses, 0 to 20\n"
    "  --fields A,B,...  the fields of rows A, B, ... (up to 8; rows not listed\n"
    "                    take --field, or 12); a one-race bet uses the first for\n"
    "                    all rows\n"
    "  -h, --help        show this text\n"
    "\n"
    "Examples (single quotes keep the shell away from the $):\n"
    "  tallyhorn-cli '$1 Trifecta: 1,2 / 5 / 3,4'\n"
    "  tallyhorn-cli --fields 10,12,8,14 '$0.10 Pick-4: 1-3 / ALL / 7 / 2,9'\n"
    "  tallyhorn-cli '$2 Exacta: 1-4 / 1-4' '$2 Exacta: 4 / ALL'\n"
    "  tallyhorn-cli < plan.txt\n"
    "\n"
    "Each ticket prints the two lines of the ticket box, which show \"One Billion+\"\n"
    "past one billion. Two or more tickets, accepted or not, print a last line\n"
    "\"Tickets: N  Bets: B  Distinct: D  Total: $T\" with every figure in full:\n"
    "N counts the accepted tickets, D the combinations they cover at least once,\n"
    "so B - D of the bets repeat a combination bought on another ticket. When\n"
    "any ticket was rejected the line ends with \"  Rejected: R\".\n"
    "\n"
    "Exit status: 0; 2 when an option or a ticket was rejected (the other tickets\n"
    "are still counted) or standard input is in an encoding not read (UTF-32);\n"
    "1 when standard input could not be read or holds more than 1,000,000 tickets\n"
    "(no figures are printed then), or the output could not be written.\n";

constexpr std::string_view kWriteFailed = "the output could not be written";

// A field size from 0 to 20, read by the notation's one number rule
// (leading zeros and blanks around allowed), or nothing.
std::optional<FieldSize> FieldFromText(std::string_view text) {
  const std::optional<int> value = ReadWholeNumber(text);
  if (!value || *value > kMaxFieldSize) return std::nullopt;
  return *value;
}

// The fields of rows A, B, ... from the value of --fields ("10,12,8"): up
// to 8 field sizes separated by commas, or nothing.
std::optional<std::vector<FieldSize>> RowFieldsFromText(std::string_view value) {
  std::vector<FieldSize> rowFields;
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = value.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? value.size() : comma;
    const std::optional<FieldSize> size = FieldFromText(value.substr(start, end - start));
    if (!size || rowFields.size() == static_cast<std::size_t>(kRowCount)) return std::nullopt;
    rowFields.push_back(*size);
    start = end + 1;
  }
  return rowFields;
}

// Takes the value of --field into every row's field, or that of --fields
// into the rows' own fields; returns the usage error for a bad value, or "".
std::string TakeFieldOption(std::string_view name, std::string_view value, FieldSize& field,
                            std::vector<FieldSize>& rowFields) {
  if (name == "--field") {
    const std::optional<FieldSize> size = FieldFromText(value);
    if (!size) return "--field takes a field size from 0 to 20, not " + QuoteText(value);
    field = *size;
    return {};
  }
  std::optional<std::vector<FieldSize>> sizes = RowFieldsFromText(value);
  if (!sizes) return "--fields takes up to 8 field sizes from 0 to 20 separated by commas, not " + QuoteText(value);
  rowFields = std::move(*sizes);
  return {};
}

// What the options ask for, or the usage error that stops the run.
struct Options {
  bool help = false;
  FieldSizes fields{};
  // Tickets given as arguments, with their positions on the command line.
  std::vector<std::pair<std::size_t, std::string_view>> tickets;
  bool fieldsGiven = false;  // --field or --fields was given
  std::string usageError;
};

// Sorts the arguments into options and tickets; the first bad option
// stops the reading with its usage error.
Options ReadOptions(std::span<const std::string_view> args) {
  Options options;
  FieldSize field = kDefaultFieldSize;
  std::vector<FieldSize> rowFields;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      options.tickets.emplace_back(i + 1, arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }

    // "--field N" or "--field=N", and the same for --fields.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    if (name != "--field" && name != "--fields") {
      options.usageError = "unknown option " + QuoteText(arg);
      return options;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      options.usageError = std::string(name) + " needs a value";
      return options;
    }

    options.fieldsGiven = true;
    options.usageError = TakeFieldOption(name, value, field, rowFields);
    if (!options.usageError.empty()) return options;
  }
  options.fields.fill(field);
  for (std::size_t r = 0; r < rowFields.size(); ++r) options.fields[r] = rowFields[r];
  return options;
}

// What the command line can do about a fault the reader found: a sentence
// after the reader's.
std::string Advice(ReadFault fault) {
  switch (fault) {
    case ReadFault::kNoUnitPrice:
      return " In a shell, put the ticket in single quotes.";
    case ReadFault::kFieldTooSmall:
      return " Use --field or --fields.";
    case ReadFault::kSeveralTickets:
      return " Give each ticket its own argument.";
    default:
      return "";
  }
}

/*
 * Reads the tickets and the card's race lines and keeps what the output
 * needs: the accepted tickets themselves (a few dozen bytes each, never
 * their text), the card, and how many lines were rejected. A ticket on a
 * race is finished against the card once all input is read, since its race
 * lines may come after it.
 * Nothing goes to standard output until Print, so a run that fails part
 * way prints no figures; a rejected line's message goes to standard error
 * at once, except that of a ticket the card refuses, which comes when the
 * card is whole.
 */
class TicketRun {
 public:
  TicketRun(const FieldSizes& fields, FieldRule rule, std::ostream& out, std::ostream& err)
      : fields_(fields), rule_(rule), out_(out), err_(err) {}

  // One line of input, a ticket or a race line; where names it in an
  // error message and number is its line.
  void Take(std::string_view text, std::size_t number, const std::string& where) {
    if (IsRaceLine(text)) {
      AddRace(number, text, where);
      return;
    }
    Keep(ReadTicket(text, fields_, rule_, TicketNotation::kRacesAndGrades), where);
  }

  // An argument, which is to hold exactly one ticket or one race line.
  void TakeArgument(std::string_view text, std::size_t position, const std::string& where) {
    if (IsRaceLine(text)) {
      AddRace(position, text, where);
      return;
    }
    Keep(ReadOneTicket(text, fields_, rule_, TicketNotation::kRacesAndGrades), where);
  }

  // Reports a line that was not accepted and counts it.
  void Reject(const std::string& where, const std::string& error) {
    err_ << kProgram << ": " << where << ": " << error << '\n';
    ++rejected_;
  }

  /*
   * Finishes the tickets on races against the card, then prints each
   * accepted ticket's two lines as it stands after the card's scratches,
   * then the last line, for two or more tickets, accepted or not: how many
   * were accepted, their bets, the combinations among them that differ and
   * their cost, every figure exact, and how many were rejected when any
   * were; then a line for each scratched horse that changed a ticket.
   * After them, the outcome table of each pool whose races are all on the
   * card. Written as it is made, never held whole.
   */
  void Print() {
    Resolve();
    WriteTicketsOnCardText(accepted_, card_, CountDistinct(TicketsAsTheyRun(accepted_, card_)), rejected_,
                           [this](std::string_view piece) { out_ << piece; });
    out_ << OutcomeTablesText(accepted_, card_);
  }

  bool rejected() const { return rejected_ != 0; }

 private:
  void AddRace(std::size_t number, std::string_view text, const std::string& where) {
    if (std::string error = card_.Add(number, text); !error.empty()) Reject(where, error);
  }

  void Keep(const TicketReading& reading, const std::string& where) {
    if (!reading.ticket) {
      Reject(where, reading.error + Advice(reading.fault));
      return;
    }
    if (reading.ticket->race != 0) onRaces_.emplace_back(accepted_.size(), where);
    accepted_.push_back(*reading.ticket);
  }

  // Finishes each ticket on a race against the whole card, in input order;
  // one the card refuses is rejected and dropped.
  void Resolve() {
    std::vector<bool> refused(accepted_.size(), false);
    bool anyRefused = false;
    for (const auto& [index, where] : onRaces_) {
      const Resolution resolution = ResolveTicket(accepted_[index], card_, fields_, rule_);
      if (!resolution.error.empty()) {
        Reject(where, resolution.error);
        refused[index] = true;
        anyRefused = true;
      } else if (!resolution.note.empty()) {
        err_ << kProgram << ": " << where << ": note: " << resolution.note << '\n';
      }
    }
    onRaces_.clear();
    if (!anyRefused) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < accepted_.size(); ++i) {
      if (!refused[i]) accepted_[kept++] = accepted_[i];
    }
    accepted_.resize(kept);
  }

  FieldSizes fields_;
  FieldRule rule_;
  std::ostream& out_;
  std::ostream& err_;
  Card card_;
  std::vector<Ticket> accepted_;
  // The accepted tickets on a race, by index, with where they were read.
  std::vector<std::pair<std::size_t, std::string>> onRaces_;
  std::size_t rejected_ = 0;
};

// Why standard input could not be read, from the errno the failing read
// set.
std::string ReadError(int code) {
  std::string reason;
  if (code == static_cast<int>(std::errc::is_a_directory)) {
    reason = ": it is a directory";
  } else if (code == static_cast<int>(std::errc::bad_file_descriptor)) {
    reason = ": it is closed";
  } else if (code != 0) {
    reason = std::string(": ") + std::strerror(code);
  }
  return "standard input could not be read" + reason;
}

// True for a line too long to be a ticket whose start shows it is a
// comment, a "Bets:" line or a summary line, which is skipped whole.
bool IsLongSkippedLine(std::string_view start) {
  return IsSkippedLine(start) && WithPlainBlanks(start).find_first_not_of(" \t\v\f") != std::string::npos;
}

// How reading standard input ended.
enum class InputEnd { kRead, kReadFailed, kUtf32, kTooMany };

/*
 * Reads standard input a piece at a time and takes its ticket lines as they
 * arrive, so memory grows with the tickets kept, not with the text. A line
 * longer than the limit is rejected (or skipped, for a long comment); more
 * ticket lines than the limit stop the reading. A read error (a
 * directory, a closed descriptor, a failing device) leaves the stream bad;
 * errno, set by the failing read, names it in error.
 */
InputEnd TakeInput(TicketRun& run, std::istream& in, const InputLimits& limits, std::string& error) {
  LineReader reader(limits.longestLine);
  std::vector<char> chunk(kInputChunk);
  std::size_t ticketLines = 0;
  for (bool ended = false; !ended;) {
    errno = 0;
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    if (in.bad()) {
      error = ReadError(errno);
      return InputEnd::kReadFailed;
    }
    reader.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    ended = !in;
    if (ended) reader.Finish();
    if (reader.utf32()) return InputEnd::kUtf32;
    TextLine line;
    while (reader.NextLine(line)) {
      if (line.tooLong ? IsLongSkippedLine(line.text) : IsSkippedLine(line.text) || IsOutcomeTableLine(line.text)) {
        continue;
      }
      if (++ticketLines > limits.mostTickets) return InputEnd::kTooMany;
      const std::string where = "line " + std::to_string(line.number);
      if (line.tooLong) {
        run.Reject(where, "The line is longer than " + GroupedDigits(WideNumber(limits.longestLine)) +
                              " bytes, which no ticket is.");
      } else {
        run.Take(line.text, line.number, where);
      }
    }
  }
  return InputEnd::kRead;
}

}  // namespace

int RunCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err,
           const InputLimits& limits) {
  const Options options = ReadOptions(args);
  if (!options.usageError.empty()) {
    err << kProgram << ": " << options.usageError << "\nTry '" << kProgram << " --help'.\n";
    return kExitRejected;
  }
  if (options.help) {
    out << kHelp;
    if (!out.flush()) {
      err << kProgram << ": " << kWriteFailed << '\n';
      return kExitIoFailed;
    }
    return kExitOk;
  }

  // With no field option a row's field grows to its highest listed horse,
  // as the window reads a typed ticket, so every line the window writes
  // reads back; an option fixes the fields.
  TicketRun run(options.fields, options.fieldsGiven ? FieldRule::kFixed : FieldRule::kGrow, out, err);
  if (options.tickets.empty()) {
    std::string error;
    switch (TakeInput(run, in, limits, error)) {
      case InputEnd::kRead:
        break;
      case InputEnd::kReadFailed:
        err << kProgram << ": " << error << '\n';
        return kExitIoFailed;
      case InputEnd::kUtf32:
        err << kProgram << ": standard input is UTF-32 text, which tallyhorn-cli does not read; save it as UTF-8 or ASCII\n";
        return kExitRejected;
      case InputEnd::kTooMany:
        err << kProgram << ": standard input holds more than " << GroupedDigits(WideNumber(limits.mostTickets))
            << " tickets, the most one run reads, so no figures are printed; split the tickets into smaller files\n";
        return kExitIoFailed;
    }
  } else {
    for (const auto& [position, argument] : options.tickets) {
      run.TakeArgument(argument, position, "argument " + std::to_string(position));
    }
  }
  run.Print();

  if (!out.flush()) {
    err << kProgram << ": " << kWriteFailed << '\n';
    return kExitIoFailed;
  }
  return run.rejected() ? kExitRejected : kExitOk;
}

}  // namespace tallyhorn::cli
