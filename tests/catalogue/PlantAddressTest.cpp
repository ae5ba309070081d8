#include "catalogue/PlantAddress.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

TEST(PlantAddressTest, ReadsUserHostPortAndDatabase) {
    const struct {
        const char* text;
        PlantAddress address;
    } cases[] = {
        {"postgresql://station@db.plant.local:5432/thermograph",
         {"station", "db.plant.local", 5432, "thermograph"}},
        {"postgresql://line_1-a@10.0.0.7:1/runs.2026", {"line_1-a", "10.0.0.7", 1, "runs.2026"}},
        {"postgresql://u@h:65535/d", {"u", "h", 65535, "d"}},
    };
    for (const auto& test : cases) {
        // Each case also writes back to exactly the text it was read from, and ports 1 and 65535
        // test both ends of the allowed range.
        EXPECT_EQ(ParsePlantAddress(test.text), test.address) << test.text;
        EXPECT_EQ(PlantAddressText(test.address), test.text);
    }
}

// Each case sets off a different check: the scheme, the user, the port, the database name or the
// host being absent, empty or malformed.
TEST(PlantAddressTest, RefusesAnythingElseNamingTheSettingAndTheFault) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"postgres://u@h:5432/d", "it must begin with postgresql://"},
        {"postgresql://h:5432/d", "the user is missing"},
        {"postgresql://@h:5432/d", "the user \"\" is empty"},
        {"postgresql://u@h/d", "the port is missing"},
        {"postgresql://u@h:5432", "the database name is missing"},
        {"postgresql://u@:5432/d", "the host \"\" is empty"},
        {"postgresql://u@h:0/d", "the port \"0\" is not a number from 1 to 65535"},
        {"postgresql://u@h:65536/d", "the port \"65536\" is not a number from 1 to 65535"},
        {"postgresql://u@h:54x/d", "the port \"54x\" is not a number"},
        {"postgresql://u@h:5432/", "the database name \"\" is empty"},
        {"postgresql://u@h:5432/d?sslmode=disable", "the database name \"d?sslmode=disable\""},
        {"postgresql://u@h:5432/d/e", "the database name \"d/e\""},
        {"postgresql://u v@h:5432/d", "the user \"u v\""},
    };
    for (const auto& test : cases) {
        try {
            ParsePlantAddress(test.text);
            ADD_FAILURE() << test.text << " was taken";
        } catch (const EConvertError& error) {
            // rfind with start 0 checks only that the message begins this way, so text may follow
            // the fault.
            EXPECT_EQ(error.Message().rfind(std::string("The setting [Catalogue] Database=") + test.text +
                                                " is not postgresql://USER@HOST:PORT/DBNAME: " + test.fault,
                                            0),
                      0u)
                << error.Message();
        }
    }
}

// A colon inside the user part is taken as a password.
TEST(PlantAddressTest, APasswordIsRefusedWithoutRepeatingIt) {
    try {
        ParsePlantAddress("postgresql://station:s3cret@h:5432/d");
        FAIL() << "a password was taken";
    } catch (const EConvertError& error) {
        // The exact comparison shows that the message names the user but leaves out the password.
        EXPECT_EQ(error.Message(),
                  "The setting [Catalogue] Database holds a password for the user station; the "
                  "password belongs in the password file (~/.pgpass), never in the settings file");
    }
}
