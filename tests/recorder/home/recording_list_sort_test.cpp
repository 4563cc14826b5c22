// Sorting the recording list's rows by Name, Size and Date in both directions, and where
// the folders go.
#include "recorder/home/recording_list_sort.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace plx {
namespace {

// Builds small row lists from plain literals, sorts them with SortRows and compares just the names
// that come out, so a failure prints a readable order. The rows hold texts and an image and no
// numbers, so sizes and dates have to be ordered by what their texts say. That is why the last
// test checks the written texts and the keys read back from them together. Rows with equal keys
// get a test of their own, because their final order depends on the exchanges made.
RecordingRow File(const char* name, const char* size, const char* date) {
  return {W(name), W(size), W(date), kRecordingImage};
}
RecordingRow Folder(const char* name) { return {W(name), {}, {}, kFolderImage}; }

std::vector<std::string> Names(const std::vector<RecordingRow>& rows) {
  std::vector<std::string> names;
  for (const RecordingRow& row : rows) names.push_back(N(row.name));
  return names;
}

// Chosen so that plain text order gives a wrong answer: as text "10 Kb" comes before "9 Kb", and
// 01/02/2009 before 12/31/2008. Two names differ only in case, which pins their order too.
const std::vector<RecordingRow> kRows = {
    File("b.wav", "10 Kb", "01/02/2009"),  Folder("Meetings"), File("a.WAV", "9 Kb", "12/31/2008"),
    File("A.WAV", "153 Kb", "03/05/2009"), Folder("2009"),     File("c.wav", "2 Kb", "06/15/2007"),
};

// Folders have empty size and date texts, yet they lead in ascending Name order and trail in
// ascending Size and Date order. Descending is the exact reverse in each column, folders included.
TEST(SortRows, ColumnsAndDirections) {
  struct {
    int column;
    int direction;
    std::vector<std::string> names;
  } cases[] = {
      {kNameColumn, 0, {"2009", "Meetings", "A.WAV", "a.WAV", "b.wav", "c.wav"}},
      {kNameColumn, 1, {"c.wav", "b.wav", "a.WAV", "A.WAV", "Meetings", "2009"}},
      {kSizeColumn, 0, {"c.wav", "a.WAV", "b.wav", "A.WAV", "2009", "Meetings"}},
      {kSizeColumn, 1, {"Meetings", "2009", "A.WAV", "b.wav", "a.WAV", "c.wav"}},
      {kDateColumn, 0, {"c.wav", "a.WAV", "b.wav", "A.WAV", "2009", "Meetings"}},
      {kDateColumn, 1, {"Meetings", "2009", "A.WAV", "b.wav", "a.WAV", "c.wav"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(SortRows(kRows, c.column, c.direction)), c.names)
        << "column " << c.column << ", direction " << c.direction;
}

TEST(SortRows, RowsKeepTheirTextsAndImages) {
  std::vector<RecordingRow> sorted = SortRows(kRows, kSizeColumn, 0);
  EXPECT_EQ(sorted[3], File("A.WAV", "153 Kb", "03/05/2009"));
  EXPECT_EQ(sorted[4], Folder("2009"));
}

TEST(SortRows, EqualKeysAreLeftAsTheProcedureLeavesThem) {
  // Two files of one day, then an older one: the older one moves the run's first member
  // to its end.
  std::vector<RecordingRow> rows = {File("x.wav", "2 Kb", "03/05/2009"),
                                    File("y.wav", "3 Kb", "03/05/2009"),
                                    File("z.wav", "4 Kb", "01/01/2009")};
  EXPECT_EQ(Names(SortRows(rows, kDateColumn, 0)),
            (std::vector<std::string>{"z.wav", "y.wav", "x.wav"}));
  // Descending, the older z.wav already belongs last, so nothing is exchanged and x.wav stays
  // ahead of y.wav.
  EXPECT_EQ(Names(SortRows(rows, kDateColumn, 1)),
            (std::vector<std::string>{"x.wav", "y.wav", "z.wav"}));
}

TEST(RowTexts, SizeAndDateTextsAndTheirKeys) {
  EXPECT_EQ(SizeText(157000), u"153 Kb");
  EXPECT_EQ(SizeText(1024), u"1 Kb");
  EXPECT_EQ(SizeText(2047), u"1 Kb");
  // 5 * 2^32 bytes divided by 1024 is 20971520; a size cut to 32 bits would read 0 Kb.
  EXPECT_EQ(SizeText(5ull << 32), u"20971520 Kb");
  SystemTime t;
  t.year = 2009;
  t.month = 3;
  t.day = 5;
  t.hour = 23;
  EXPECT_EQ(DateText(SystemTimeToFileTime(t)), u"03/05/2009");
  EXPECT_EQ(SizeTextKilobytes(u"153 Kb"), 153u);
  EXPECT_EQ(SizeTextKilobytes(u""), 0u);
  // The key is year * 10000 + month * 100 + day, so comparing keys as numbers compares dates.
  EXPECT_EQ(DateTextKey(u"12/31/2008"), 20081231u);
  EXPECT_LT(DateTextKey(u"12/31/2008"), DateTextKey(u"01/02/2009"));
}

}  // namespace
}  // namespace plx
