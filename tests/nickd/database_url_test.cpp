// Where --db points, and the password kept out of every log line.
#include "nickd/database_url.h"

#include <gtest/gtest.h>

namespace nickd {
namespace {

TEST(DatabaseUrl, PostgresUrlsAreToldFromSqlitePaths) {
  struct Case {
    const char* text;
    DatabaseUrl::Kind kind;
  } cases[] = {
      {"postgresql://nick@db.example/registry", DatabaseUrl::Kind::Postgres},
      {"postgres://db.example", DatabaseUrl::Kind::Postgres},
      {"names.sqlite", DatabaseUrl::Kind::Sqlite},
      {"/var/lib/horde/nicknames.sqlite", DatabaseUrl::Kind::Sqlite},
      {"data/postgresql://odd-but-a-path", DatabaseUrl::Kind::Sqlite},
  };
  for (const Case& c : cases) {
    DatabaseUrl url = ParseDatabaseUrl(c.text);
    EXPECT_EQ(url.kind, c.kind) << c.text;
    EXPECT_EQ(url.target, c.text);
  }
}

TEST(DatabaseUrl, MasksEachPasswordAndNothingElse) {
  struct Case {
    const char* url;
    const char* masked;
  } cases[] = {
      {"postgresql://nick:s3cret@db.example/registry", "postgresql://nick:***@db.example/registry"},
      {"postgres://nick:p%40ss:w@h:5432/reg?sslmode=require", "postgres://nick:***@h:5432/reg?sslmode=require"},
      {"postgresql://h/reg?user=nick&password=s3cret&sslmode=require",
       "postgresql://h/reg?user=nick&password=***&sslmode=require"},
      {"postgresql://nick:one@h/reg?password=two", "postgresql://nick:***@h/reg?password=***"},
      {"postgresql://nick@h/reg?host=/run/pg", "postgresql://nick@h/reg?host=/run/pg"},
      {"postgresql://nick:@h/reg", "postgresql://nick:@h/reg"},
      {"postgresql:///reg?host=/tmp/a:b", "postgresql:///reg?host=/tmp/a:b"},
      {"/data/a:b@c.sqlite", "/data/a:b@c.sqlite"},
      // A "?password=" inside the user part is part of the password, not a query.
      {"postgresql://u?x&password=y:pw@h/reg", "postgresql://u?x&password=y:***@h/reg"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskPassword(c.url), c.masked) << c.url;
}

TEST(DatabaseUrl, RedactsThePasswordFromMessagesInBothItsForms) {
  std::string url = "postgresql://nick:p%40ss%zz@h/reg?password=tw%6F";
  std::string message = "invalid percent-encoded token: \"p%40ss%zz\"; user p@ss%zz; also two and tw%6F";
  std::string redacted = RedactPassword(message, url);
  EXPECT_EQ(redacted, "invalid percent-encoded token: \"***\"; user ***; also *** and ***");
  EXPECT_EQ(RedactPassword("no secret here", "postgresql://nick@h/reg"), "no secret here");
  // A password that a mask holds is not found again in the masks: the text does not grow.
  EXPECT_EQ(RedactPassword("**********", "postgresql://h/reg?password=*&password=*&password=*"), "***");
}

}  // namespace
}  // namespace nickd
