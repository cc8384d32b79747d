/*
 * Checks how the text replies of a device are read and how a new account is proposed. The reply
 * tests are tables that hand a string to one parser and compare the result, where nullopt means
 * the reply was refused, as opposed to accepted but empty. The account test replaces the random
 * source with scripted bytes, so that the choice of letters can be predicted, and then tries the
 * system's source. No app or network is needed, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "runtime/desktop/OsRandom.h"
#include "runtime/fake/FakeRandom.h"
#include "service/AccountProposal.h"
#include "service/DeviceReplies.h"

namespace zelvo {
namespace {

TEST(DeviceReplies, ConfigurationReplyFieldsAndTheCarryOfTheLastField) {
  struct Case {
    const char* reply;
    std::optional<ConfigRecord> want;
  };
  // A closing comma changes what is carried. "#Z1,ana,pw" ends in pw, which fills zona and flag;
  // "#Z1,ana,pw," ends in an empty fourth field, so both come out empty. Once five fields are
  // there, whatever follows is ignored.
  const Case cases[] = {
      {"#Z1,ana,pw,Salon,n", ConfigRecord{"Z1", "ana", "pw", "Salon", "n"}},
      {"#Z1,ana,pw,Salon,n,", ConfigRecord{"Z1", "ana", "pw", "Salon", "n"}},
      {"#Z1,ana,pw,Salon,i,extra,", ConfigRecord{"Z1", "ana", "pw", "Salon", "i"}},
      // Fewer than five fields: the last one stands for every missing one.
      {"#Z1,ana,pw", ConfigRecord{"Z1", "ana", "pw", "pw", "pw"}},
      {"#Z1,ana,pw,", ConfigRecord{"Z1", "ana", "pw", "", ""}},
      {"#Z1", ConfigRecord{"Z1", "Z1", "Z1", "Z1", "Z1"}},
      {"#", ConfigRecord{"", "", "", "", ""}},
      {"#,,,,", ConfigRecord{"", "", "", "", ""}},
      {"&", std::nullopt},
      {"", std::nullopt},
      {"Z1,ana,pw,Salon,n,", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    auto got = parseConfig(c.reply);
    // Stops the test on a mismatch, since the lines below read both values.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->idzelvo, c.want->idzelvo);
    EXPECT_EQ(got->user, c.want->user);
    EXPECT_EQ(got->password, c.want->password);
    EXPECT_EQ(got->zona, c.want->zona);
    EXPECT_EQ(got->flag, c.want->flag);
  }
}

TEST(DeviceReplies, UserFieldBetween00AndZz) {
  struct Case {
    const char* user;
    bool ok;
  };
  // The results fit a text comparison of the first two characters with the bounds. "0" sorts
  // before "00" and "z{" after "zz", so both fail; "zz{" passes because its third character does
  // not count.
  const Case cases[] = {{"", false},   {"0", false},  {"00", true},  {"zz", true},  {"zzzz", true},
                        {"{a", false}, {"z{", false}, {"/9", false}, {"ana", true}, {"Ana", true},
                        {"z", true},   {"zz{", true}, {" a", false}};
  for (const Case& c : cases) EXPECT_EQ(isValidUser(c.user), c.ok) << '"' << c.user << '"';
}

TEST(DeviceReplies, NetworkListReply) {
  using V = std::vector<std::string>;
  struct Case {
    const char* reply;
    std::optional<V> want;
  };
  // A name counts once its comma has arrived. "#" alone is a valid, empty list, while a reply
  // without # is no list. Spaces are kept, as in " Piso 2".
  const Case cases[] = {
      {"#", V{}},
      {"#a,b,", V{"a", "b"}},
      {"#a,b", V{"a"}},  // what follows the last comma is not a name
      {"#Casa, Piso 2,", V{"Casa", " Piso 2"}},
      {"#Red,con coma,", V{"Red", "con coma"}},  // a name with a comma arrives as two
      {"#Cañada,", V{"Cañada"}},
      {"&a,b,", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(parseNetworks(c.reply), c.want);
  }
}

TEST(DeviceReplies, StatusLineMasksThePassword) {
  struct Case {
    const char* reply;
    bool hideUser;
    const char* want;
  };
  // The third field is masked, and the second too when hideUser is set. A reply of two fields has
  // its second masked in either case, because parseConfig would carry that field into the
  // password. The mask has the same length for any password, and an empty field stays empty.
  const Case cases[] = {
      {"#Z1,ana,secreto,Salon,n,", false, "Datos Recibidos:#Z1,ana,••••••,Salon,n, parte #"},
      {"#Z1,ana,secreto,Salon,n,", true, "Datos Recibidos:#Z1,••••••,••••••,Salon,n, parte #"},
      {"#Z1,ana,secreto", false, "Datos Recibidos:#Z1,ana,•••••• parte #"},
      {"#Z1,anasecreto", false, "Datos Recibidos:#Z1,•••••• parte #"},
      {"&", false, "Datos Recibidos:& parte &"},
      {"#Z1,ana,,Salon,n,", false, "Datos Recibidos:#Z1,ana,,Salon,n, parte #"},
      {"", false, "Datos Recibidos: parte "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const std::string line = statusLine(c.reply, c.hideUser);
    EXPECT_EQ(line, c.want);
    EXPECT_EQ(line.find("secreto"), std::string::npos);
  }
}

TEST(DeviceReplies, CutsNeverSplitACharacter) {
  // "ñ" is two bytes; here it spans bytes 25 and 26.
  const std::string ssid = std::string(24, 'a') + "ñb";
  // A cut at 25 would keep half of the ñ, so the whole character goes and 24 bytes remain. In the
  // next line the ñ ends exactly at byte 25 and stays.
  EXPECT_EQ(utf8Cut(ssid, 25), std::string(24, 'a'));
  EXPECT_EQ(utf8Cut(std::string(23, 'a') + "ñb", 25), std::string(23, 'a') + "ñ");
  EXPECT_EQ(utf8Cut("Habitación 1", 12), "Habitación ");  // 13 bytes
  EXPECT_EQ(utf8Cut("Salón", 12), "Salón");
}

TEST(AccountProposal, TenLowercaseLettersByRejectionSampling) {
  // A source that gives every byte value in turn: bytes 234..255 must be skipped,
  // and the rest map to letters evenly.
  uint8_t next = 0;
  rt::FakeRandom counting;
  // next runs on from one call to the next and wraps from 255 to 0, so the sequence does not
  // depend on how many bytes are asked for at a time.
  counting.source = [&](uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = next++;
    return true;
  };
  // 234 is 9 * 26, the largest multiple of 26 that fits in a byte's 256 values. Taking all bytes
  // modulo 26 would favour the early letters: over 468 bytes a would come up 19 times and z 17.
  auto letters = randomLetters(234 * 2, counting);
  ASSERT_TRUE(letters);
  std::array<int, 26> seen{};
  for (char c : *letters) {
    // Must stop the test here, as the letter is the index into seen on the next line.
    ASSERT_TRUE(c >= 'a' && c <= 'z') << int(c);
    ++seen[size_t(c - 'a')];
  }
  for (int n : seen) EXPECT_EQ(n, 18);  // 468 letters / 26
  // The first 234 bytes give a..z nine times over, then 234..255 are skipped.
  EXPECT_EQ(letters->substr(0, 27), "abcdefghijklmnopqrstuvwxyza");
  EXPECT_EQ(letters->substr(234, 2), "ab");

  // Only rejected bytes, then a failure: no account.
  int calls = 0;
  rt::FakeRandom rejectedThenFail;
  // 250 is in the rejected range, so the first two calls succeed without giving a letter and the
  // third fails. The sampling has to ask again after the former and give up on the latter, not
  // loop on.
  rejectedThenFail.source = [&](uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = 250;
    return ++calls < 3;
  };
  EXPECT_FALSE(proposeAccount(rejectedThenFail));

  rt::OsRandom os;
  auto a = proposeAccount(os), b = proposeAccount(os);
  ASSERT_TRUE(a && b);
  for (const std::string* s : {&a->user, &a->password, &b->user, &b->password}) {
    EXPECT_EQ(s->size(), 10u);
    EXPECT_EQ(s->find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << *s;
  }
  // Ten letters give 26^10 values, about 1.4 * 10^14, so a match by chance is not a practical
  // concern.
  EXPECT_NE(a->user, b->user);
  EXPECT_NE(a->user, a->password);
}

}  // namespace
}  // namespace zelvo
