// The keyboard files: what the two formats build, and how they refuse.
#include "keyboard/keyboard_fixture.h"
#include "support/keyboard_files.h"

namespace zo::test {
namespace {

using std::string;

// Only the first occurrence changes, so a case must pick text that is unique or comes first. When
// the text is absent, find gives npos and replace throws, so a mistyped case can't pass on an
// unchanged file. The text is taken by value and the caller's document stays whole.
string replaced(string text, const string& from, const string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Recurses once per copy, which is fine for the hundred or so asked for here; a count of 0 gives
// an empty string.
string repeated(const string& text, size_t count) { return count == 0 ? "" : text + repeated(text, count - 1); }

// The tests read results back from members that a load fills: the page of the keyboard, errorLine,
// and for XML the layout and the count of unknown attributes. They keep their values between loads
// in one test, so the order of loads and checks matters.
class KeyboardFile : public testing::Test, protected KeyboardFileHost {
 protected:
  const LUMKDBKey& key(size_t id) const { return keyboard.page().keys()[id]; }

  // Each key's first symbol and edges, by id: "a(2,2,95,44) b(120,2,197,44)".
  string keys() const {
    // The separator hangs on the id, not on the position in the loop, so the text comes out well
    // formed only while ids start at 0. A function key is written as "#" because its symbol may be
    // a control code such as \b.
    std::ostringstream text;
    for (const LUMKDBKey& each : keyboard.page().keys()) {
      const Rect& rect = each.sRect;
      text << (each.wKeyId == 0 ? "" : " ") << (each.isFunctionKey() ? "#" : narrow(each.symbs().substr(0, 1))) << '('
           << rect.wLeft << ',' << rect.wTop << ',' << rect.wRight << ',' << rect.wBottom << ')';
    }
    return text.str();
  }
};

using TextKeyboard = KeyboardFile;

TEST_F(TextKeyboard, LoadsTheDocumentedExample) {
  const Bytes file = bytesOf(exampleTextKeyboard());
  ASSERT_EQ(loadText(file), LUMSTATUS_NONE);
  // Edges are inclusive: a key that ends at column 39 and one that starts at 40 touch without
  // overlapping, and a right edge of 119 means 120 columns.
  EXPECT_EQ(keys(), "a(0,0,39,49) .(40,0,79,49) #(80,0,119,49)");
  EXPECT_EQ(key(0).symbs(), u"aä");
  EXPECT_EQ(key(1).dwKind, KeyKind::NonLetter);
  EXPECT_EQ(key(2).symbs(), u"\b");
  EXPECT_EQ(keyboard.page().wTotalPages, 2);

  ASSERT_EQ(loadText(file, 1), LUMSTATUS_NONE);
  EXPECT_EQ(keys(), "1(0,0,119,49)");
  EXPECT_EQ(key(0).dwKind, KeyKind::Digit);
  // The file has two pages, numbered from 0, so 2 is the first number past the end.
  EXPECT_EQ(loadText(file, 2), LUMSTATUS_KDB_BAD_PAGE_NUM);
  // Page 0 exists, so what is refused here is the keyboard number asked for and not the page.
  EXPECT_EQ(loadText(file, 0, 0x0A0C), LUMSTATUS_KDB_WRONG_NUMBER);
}

TEST_F(TextKeyboard, GivesTheStatusAndLineOfEachFault) {
  // The lines end in \r\n, \n\r, \r and \n in turn, and each ending must count as one, or the line
  // numbers below shift. Page 0 holds text that would not parse, which shows that loading page 1
  // skips it. Key 1 gives its edges in another order than key 0.
  const string sound =
      "[keyboard properties] language id=9 variant id=10 keyboard width=99 keyboard height=9 total pages=3\r\n"
      "format major version=3\n\r"
      "[page 0.0] ? // [ is not read\r"
      "[page 1.0] total keys=2\n"
      "key 0 left=0 key 0 top=0 key 0 right=9 key 0 bottom=8 key 0 type=exact\n"
      "key 0 total symbols=1 key 0 symbol 0=97\n"
      "key 1 bottom=8 key 1 right=19 key 1 top=0 key 1 left=10 key 1 type=function\n"
      "key 1 total symbols=1 key 1 symbol 0=tab\n";
  const std::tuple<const char*, const char*, LUMStatus, uint32_t> cases[] = {
      {"[keyboard properties]", "top 12key = [KEYBOARD Properties]", LUMSTATUS_NONE, 0},
      {"version=3", "version=3 layout id=0x database kind=2 database revision=0XF format minor version=1",
       LUMSTATUS_NONE, 0},
      {"left=10", "left=0x1000a", LUMSTATUS_NONE, 0},
      {"type=function", "type=enter", LUMSTATUS_NONE, 0},
      {"=tab", "=FN_AA3F [ ?", LUMSTATUS_NONE, 0},
      {"[keyboard", "\xFF\xFE[keyboard", LUMSTATUS_KDB_UTF16_TEXT, 0},
      {"[keyboard", "\n\ncolour [keyboard", LUMSTATUS_KDB_SYNTAX, 3},
      {"major version", "major", LUMSTATUS_KDB_SYNTAX, 2},
      {"language id", "language variant id", LUMSTATUS_KDB_SYNTAX, 1},
      {"version=3", "version=4", LUMSTATUS_KDB_BAD_FORMAT_VERSION, 2},
      {"version=3", "version=3 database kind=3", LUMSTATUS_KDB_BAD_VALUE, 2},
      {"keyboard width=99", "", LUMSTATUS_KDB_BAD_SIZE, 3},
      {"page 0.0", "page 2.0", LUMSTATUS_KDB_PAGE_NOT_FOUND, 3},
      {"page 1.0", "page 0.0", LUMSTATUS_KDB_PAGE_NOT_FOUND, 9},
      {"key 0 top", "key 1 top", LUMSTATUS_KDB_SYNTAX, 5},
      {"key 0 top", "key 0 left", LUMSTATUS_KDB_SYNTAX, 5},
      {"right=9", "right=65535", LUMSTATUS_KDB_SYNTAX, 5},
      {"symbols=1", "symbols=0", LUMSTATUS_KDB_KEY_NO_SYMBS, 6},
      {"symbols=1", "symbols=101", LUMSTATUS_KDB_KEY_SYMBS_FULL, 6},
      {"1 total symbols=1", "1 total symbols=2", LUMSTATUS_KDB_KEY_SYMBS_FULL, 8},
      {"symbol 0=97", "symbol 1=97", LUMSTATUS_KDB_SYNTAX, 6},
      {"=97", "=space", LUMSTATUS_KDB_SYNTAX, 6},
      {"=tab", "=fn_0fdd", LUMSTATUS_KDB_SYNTAX, 8},
      {"=tab", "=function", LUMSTATUS_INVALID_CHARS, 7},
      {"left=10", "left=9", LUMSTATUS_KDB_KEY_OVERLAP, 7},
      {"keys=2", "keys=1", LUMSTATUS_KDB_BAD_STRUCTURE, 7},
  };
  for (const auto& [from, to, status, line] : cases) {
    // Without the reset, a line left by the case before could pass for one that this load failed
    // to give.
    errorLine = 0;
    // Page 1 is asked for, as the faults are in its keys. The replacement text is printed on
    // failure, since it tells the cases apart better than the status does.
    EXPECT_EQ(loadText(bytesOf(replaced(sound, from, to)), 1), status) << to;
    EXPECT_EQ(errorLine, line) << to;
  }
}

TEST_F(KeyboardFile, IsReadOnlyInsideTheLoadCallback) {
  // One valid byte with its true size, so the two direct calls are refused for being made outside
  // a load and not for their arguments.
  const uint8_t text = '[';
  EXPECT_EQ(LUMKDB_Load_TextKDB(keyboard.info(), 0, &text, 1, nullptr), LUMSTATUS_KDB_NOT_LOADING);
  EXPECT_EQ(LUMKDB_Load_XmlKDB(keyboard.info(), 0, 0, 0, &text, 1, nullptr, nullptr, nullptr),
            LUMSTATUS_KDB_NOT_LOADING);
  // An empty file does go through the load callback and gets a different status, that of a bad
  // argument.
  EXPECT_EQ(loadText({}), LUMSTATUS_BAD_PARAM);
  EXPECT_EQ(loadXml({}), LUMSTATUS_BAD_PARAM);
}

// The documents here are written with single quotes.
class XmlKeyboard : public KeyboardFile {
 protected:
  // The default work area is 100 by 50, so a percentage of the width equals its number of columns
  // and one of the height is half its number. Every single quote is turned into a double one, so a
  // document can't hold an apostrophe as content.
  LUMStatus loadDocument(string document, uint16_t width = 100, uint16_t height = 50) {
    std::replace(document.begin(), document.end(), '\'', '"');
    return loadXml(bytesOf(document), 0, width, height);
  }
  // The attributes of the case follow the two keyboard numbers, so a case must not give those
  // again: a repeated attribute is a fault.
  static string document(const string& attributes, const string& rows) {
    return "<keyboard numberLow='7' numberHigh='11' " + attributes + ">" + rows + "</keyboard>";
  }
  static string row(const string& attributes, const string& content) {
    return "<flowingRow " + attributes + ">" + content + "</flowingRow>";
  }
  // The braces make a string of the one character. Further attributes go last and may override a
  // size taken from the keyboard or the row.
  static string letter(char text, const string& attributes = "") {
    return "<key type='exact' text='" + string{text} + "' " + attributes + "/>";
  }
};

TEST_F(XmlKeyboard, LoadsTheDocumentedExample) {
  const Bytes file = bytesOf(exampleXmlKeyboard());
  ASSERT_EQ(loadXml(file), LUMSTATUS_NONE);
  // Ids don't follow the document's order: the space bar lies between the other two keys of its
  // row, at columns 46 to 125, but comes last with id 5.
  EXPECT_EQ(keys(), "a(2,2,71,48) \xE4(76,2,134,48) b(139,2,197,48) .(2,52,41,97) .(158,52,197,97) #(46,52,125,97)");
  EXPECT_EQ(key(0).symbs(), u"aàáâãąåæāă");  // ä has its own key, and the last symbol took its place
  EXPECT_EQ(key(2).shiftedSymbs(), u"BƁ");
  EXPECT_EQ(key(2).multitapSymbs(), u"b2");
  EXPECT_EQ(key(3).symbs(), u".com");
  EXPECT_EQ(key(4).symbs(), u".,");
  EXPECT_EQ(key(5).symbs(), u" ");
  const LUMKDBPage& page = keyboard.page();
  // The fraction can be compared exactly because 0.5 has an exact binary form.
  EXPECT_EQ(std::tuple(page.wTotalPages, page.bFormatMajor, page.bSmartTouch, page.fProtectedFraction),
            std::tuple(2, 3, SmartTouchSetting::On, 0.5f));

  // The host's copy has the keys in the document's order, without the gap, and outlives the work area.
  ASSERT_EQ(layout->dwRowCount, 2u);
  ASSERT_EQ(layout->rows()[1].dwKeyCount, 3u);
  EXPECT_EQ(layout->rows()[1].keys()[1].sText.view(), u"Space");
  EXPECT_EQ(layout->rows()[1].keys()[2].dwLeft, 158u);

  // The second page is laid out in a larger work area. Its key covers columns 150 to 249, which
  // leaves 150 free on either side of a width of 400.
  ASSERT_EQ(loadXml(file, 1, 400, 200), LUMSTATUS_NONE);
  EXPECT_EQ(key(0).symbs(), u"1½");
  // The extra parentheses keep the commas inside the braces from being read as separators of macro
  // arguments.
  EXPECT_EQ(key(0).sRect, (Rect{150, 2, 249, 94}));
}

TEST_F(XmlKeyboard, SharesOutTheRoom) {
  const string abc = letter('a') + letter('b') + letter('c');
  const string a = letter('a');
  const string b = letter('b');
  // A fixed height of ten rows, so that most cases turn on widths and gaps alone.
  const string low = "keyHeight='10dp' ";
  // In the fixed key case b keeps its 20 columns, 40 to 59, while a and c grow from 30 to 36 to
  // fill the row. A gap of 5% leaves columns 11 to 15 free. Of key gaps 1dp and 7dp the larger
  // counts, columns 10 to 16. The two open spacers share the spare height, 12 rows above and 13
  // below. Percentages round: a left of 10.5% is column 11, and a width of 9.91% gives ten columns
  // where 9.89% gives nine.
  const std::tuple<const char*, string, string, const char*> cases[] = {
      {"stretching and filling", "keyWidth='30%' keyHeight='40%'", row("", abc),
       "a(2,2,32,24) b(35,2,65,24) c(68,2,97,24)"},
      {"a fixed key", low + "keyWidth='30%'", row("", a + letter('b', "keyWidth='20dp'") + letter('c')),
       "a(2,2,37,11) b(40,2,59,11) c(62,2,97,11)"},
      {"the shortest row sets the rate", low + "keyWidth='20%'", row("", a) + row("keyWidth='45%'", b + letter('c')),
       "a(2,2,62,11) b(2,15,50,24) c(53,15,97,24)"},
      {"flexible gaps", low + "keyWidth='93%'", row("", "<gap />" + a + "<gap />"), "a(3,2,95,11)"},
      {"a fixed gap", low + "keyWidth='9dp'", row("", a + "<gap size='5%'/>" + b), "a(2,2,10,11) b(16,2,24,11)"},
      {"the larger gap", low + "keyWidth='9dp' sideMargin='0.5%' edgeMargin='0.9%'",
       row("keyGap='1dp'", a + letter('b', "keyGap='7dp'")), "a(1,0,9,9) b(17,0,25,9)"},
      {"spacers", low + "keyWidth='9dp'", "<gap />" + row("", a) + "<gap size='5dp'/>" + row("", b) + "<gap />",
       "a(2,12,10,21) b(2,27,10,36)"},
      {"fixed row gaps", low + "keyWidth='9dp' rowGap='4dp'", row("", a) + row("", b) + row("rowGap='2%'", letter('c')),
       "a(2,2,10,11) b(2,16,10,25) c(2,31,10,40)"},
      {"positioned keys", "keyWidth='9.91%' keyHeight='19.7%'",
       "<positionedRow>" + letter('a', "left='10.5%' top='3.9dp'") +
           letter('b', "left='50dp' top='49%' keyWidth='9.89%'") + "</positionedRow>",
       "a(11,3,20,11) b(50,25,58,33)"},
  };
  for (const auto& [name, attributes, rows, expected] : cases) {
    // A failed load ends the test here, since the keys read next would not be those of this case;
    // a wrong layout only fails its own case.
    ASSERT_EQ(loadDocument(document(attributes, rows)), LUMSTATUS_NONE) << name;
    EXPECT_EQ(keys(), expected) << name;
  }
}

TEST_F(XmlKeyboard, MakesTheSymbolListsFromTheAttributes) {
  // The attributes stand in reverse to show that the symbol order is fixed: text, multitap, codes,
  // extra, each followed by its shifted form. The second c and the code 0x61, another a, are
  // dropped as duplicates. The shifted B, D, F and H enter in lower case, whereas E from codes and
  // G from extra keep theirs, giving abcdEfG&h.
  const string everything =
      "<key type='exact' shiftedExtraCodes='72' extra='G&amp;' shiftedCodes='70' codes='69, 0x61' "
      "shiftedMultitap='D' multitap='cc' shiftedText='B' text='A' note='n'/>";
  // The function key gives both codes and a function name, and the name decides its symbol.
  const string others = "<key type='sequence' text='Ok'/><key type='function' codes='9' function='fn_07b2'/>";
  ASSERT_EQ(loadDocument(document("diacritics='false'", row("", everything + others + letter('c')))), LUMSTATUS_NONE);
  const LUMKDBXmlKey& laidOut = layout->rows()[0].keys()[0];
  EXPECT_EQ(laidOut.sSymbs.view(), u"abcdEfG&h");  // without diacritics nothing is pruned
  EXPECT_EQ(laidOut.sText.view(), u"A");
  EXPECT_EQ(laidOut.sNote.view(), u"n");
  EXPECT_EQ(key(0).shiftedSymbs(), u"BDFH");
  EXPECT_EQ(key(0).multitapSymbs(), u"cc");
  EXPECT_EQ(key(0).shiftedMultitapSymbs(), u"D");
  EXPECT_EQ(key(1).symbs(), u"Ok");
  // This key is third in the row but has id 3, after the letter c, because function keys are
  // numbered last on the page.
  EXPECT_EQ(key(3).symbs(), u"\u07B2");
  EXPECT_EQ(keyboard.page().bSmartTouch, SmartTouchSetting::NotGiven);
}

TEST_F(XmlKeyboard, GivesTheStatusAndLineOfEachFault) {
  const string sound =
      "<keyboard numberLow='7' numberHigh='11' keyWidth='10dp'>\r\n"
      "<!-- two\nlines --><flowingRow page='0'>\n\r"
      "<key type='exact' text='a'/>\r"
      "<key type='function' function='tab'/></flowingRow>\n"
      "</keyboard>";
  const string text = "text='a'";
  const string positioned =
      "<positionedRow keyHeight='5dp'>" + letter('b', "left='0dp' top='0dp'") + "</positionedRow>";
  // Each key brings 32 note characters and 32 extra ones; 32 such keys exhaust the page's symbol
  // storage before its key limit is met.
  const string longKey = letter('b', "note='" + string(32, 'n') + "' extra='" + string(32, 'e') + "'");
  const std::tuple<string, string, LUMStatus, uint32_t> cases[] = {
      {"<keyboard", "\xFE\xFF<keyboard", LUMSTATUS_KDB_UTF16_TEXT, 0},
      {"<keyboard", "<Keyboard", LUMSTATUS_KDB_SYNTAX, 1},
      {"-->", "->", LUMSTATUS_KDB_SYNTAX, 6},
      {"</flowingRow>", "<gap/></flowingRow>", LUMSTATUS_KDB_SYNTAX, 5},
      {"</flowingRow>", "</positionedRow>", LUMSTATUS_KDB_SYNTAX, 5},
      {"'a'/>", "'a'>", LUMSTATUS_KDB_SYNTAX, 4},
      {text, "text='\xE4'", LUMSTATUS_KDB_SYNTAX, 4},
      {text, "text='&#0;'", LUMSTATUS_KDB_SYNTAX, 4},
      {text, text + string(63, 'x') + "='" + string(1023, 'x') + "'", LUMSTATUS_NONE, 0},
      {text, text + string(64, 'x') + "=''", LUMSTATUS_KDB_SYNTAX, 4},
      {text, text + "x='" + string(1024, 'x') + "'", LUMSTATUS_KDB_SYNTAX, 4},
      {"</keyboard>", "</keyboard>.", LUMSTATUS_KDB_BAD_STRUCTURE, 6},

      {"10dp", "10", LUMSTATUS_KDB_BAD_VALUE, 1},
      {"10dp", "10.%", LUMSTATUS_KDB_BAD_VALUE, 1},
      {"'7'", "'256'", LUMSTATUS_KDB_BAD_VALUE, 1},
      {"'7'", "'&#x137;'", LUMSTATUS_KDB_BAD_VALUE, 1},
      {"'0'", "'65535'", LUMSTATUS_KDB_BAD_VALUE, 3},
      {text, "codes='65,,66'", LUMSTATUS_KDB_BAD_VALUE, 4},
      {text, "codes='65,'", LUMSTATUS_KDB_BAD_VALUE, 4},
      {text, "codes='0'", LUMSTATUS_KDB_BAD_VALUE, 4},
      {text, "codes='65" + repeated(",65", 100) + "'", LUMSTATUS_KDB_BAD_VALUE, 4},
      {text, "text='" + string(17, 'a') + "'", LUMSTATUS_KDB_BAD_VALUE, 4},
      {"'tab'", "'Tab'", LUMSTATUS_KDB_BAD_VALUE, 5},
      {"keyWidth", "touchModel='true' protectedFraction='1.5' keyWidth", LUMSTATUS_KDB_BAD_VALUE, 1},

      {text, text + text, LUMSTATUS_KDB_DUP_ATTR, 4},
      {text, "page='0'", LUMSTATUS_KDB_NOT_ALLOWED, 4},
      {text, "top='0dp'", LUMSTATUS_KDB_NOT_ALLOWED, 4},
      {text, "function='tab'", LUMSTATUS_KDB_NOT_ALLOWED, 4},
      {text, "multitap='a' multitapCodes='97'", LUMSTATUS_KDB_NOT_ALLOWED, 4},
      {"'tab'", "'tab' extra='a'", LUMSTATUS_KDB_NOT_ALLOWED, 5},
      {"numberLow='7'", "", LUMSTATUS_KDB_MISSING_ATTR, 1},
      {"keyWidth", "width='9' keyWidth", LUMSTATUS_KDB_MISSING_ATTR, 1},
      {"keyWidth", "touchModel='true' keyWidth", LUMSTATUS_KDB_MISSING_ATTR, 1},
      {"type='exact'", "", LUMSTATUS_KDB_MISSING_ATTR, 4},
      {text, "multitapCodes='97' shiftedMultitap='A'", LUMSTATUS_KDB_MISSING_ATTR, 4},
      {"function='tab'", text, LUMSTATUS_KDB_MISSING_ATTR, 5},
      {"</keyboard>", replaced(positioned, "keyHeight='5dp'", "page='1'"), LUMSTATUS_KDB_MISSING_ATTR, 6},

      {text, "codes=''", LUMSTATUS_KDB_KEY_NO_SYMBS, 4},
      {"<key ", repeated("<gap />", 69) + "<key ", LUMSTATUS_KDB_TOO_MANY_KEYS, 5},
      {"<key ", repeated(longKey, 32) + "<key ", LUMSTATUS_KDB_PAGE_SYMBS_FULL, 4},
      {"<!--", repeated("<gap />", 7) + "<gap page='1'/><!--", LUMSTATUS_NONE, 0},
      {"<!--", repeated("<gap />", 8) + "<!--", LUMSTATUS_KDB_TOO_MANY_ROWS, 3},
      {"page='0'", "page='1'", LUMSTATUS_KDB_NO_ROWS, 0},
      {"<!--", row("", "") + "<!--", LUMSTATUS_KDB_EMPTY_ROW, 0},
      {"<!--", positioned + "<!--", LUMSTATUS_KDB_BAD_STRUCTURE, 0},

      {"function='tab'", "codes='8,9'", LUMSTATUS_BAD_PARAM, 5},
      {"10dp", "50dp", LUMSTATUS_KDB_KEY_OUTSIDE, 5},
      {"10dp", "65566dp", LUMSTATUS_KDB_KEY_OUTSIDE, 4},
      {"10dp", string(50, '9') + "%", LUMSTATUS_KDB_KEY_OUTSIDE, 4},
      {"<key ", "<gap size='4294967295dp'/><gap size='1dp'/><key ", LUMSTATUS_KDB_KEY_OUTSIDE, 4},
  };
  for (const auto& [from, to, status, line] : cases) {
    errorLine = 0;
    EXPECT_EQ(loadDocument(replaced(sound, from, to)), status) << to;
    EXPECT_EQ(errorLine, line) << to;
  }
  // The last case left errorLine at 4 and it is not reset here, so the 0 checked below must come
  // from this load.
  EXPECT_EQ(loadDocument(sound, 0, 0), LUMSTATUS_KDB_BAD_SIZE);
  EXPECT_EQ(errorLine, 0u);
}

TEST_F(XmlKeyboard, ReportsAsMuchAsItHasDone) {
  const string place = "left='0dp' top='0dp'";
  const string overlapping =
      document("colour='red' keyWidth='9dp' keyHeight='9dp'",
               "\n<positionedRow>\n" + letter('a', place) + "\n" + letter('b', place) + "</positionedRow>");
  EXPECT_EQ(loadDocument(overlapping), LUMSTATUS_KDB_KEY_OVERLAP);
  EXPECT_EQ(std::tuple(errorLine, unknownAttributes, layout->dwRowCount, layout->bPositioned),
            std::tuple(4, 1, 1, true));

  // Text after the closing tag is found before any key is placed: the overlap is still in the
  // document but is not what gets reported, and both counts fall from 1 to 0.
  EXPECT_EQ(loadDocument(overlapping + "?"), LUMSTATUS_KDB_BAD_STRUCTURE);
  EXPECT_EQ(std::tuple(unknownAttributes, layout->dwRowCount), std::tuple(0, 0));
}

TEST_F(XmlKeyboard, LoadEndsTheTraceInProgress) {
  keyboard.traceText(u"qe");
  // Taken while the trace is under way. Only a change is asked for, not a certain step, because
  // the number serves just to tell one trace from the next.
  const uint32_t generation = keyboard.info()->dwTraceGeneration;
  ASSERT_EQ(loadXml(bytesOf(exampleXmlKeyboard())), LUMSTATUS_NONE);
  EXPECT_NE(keyboard.info()->dwTraceGeneration, generation);
  EXPECT_EQ(keyboard.info()->sTrace.dwCount, 0u);
}

}  // namespace
}  // namespace zo::test
