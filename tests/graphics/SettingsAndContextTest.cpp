// The typed preference entries (one key and one default each, resolutions that fall back to their
// default) and the application context's Scope, which puts every process-wide value, the parts of
// higher layers included, back as it was.
#include "ASApplicationContext.h"
#include "ASSettings.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Checks preference entries against the raw defaults store, and context scopes against each other.
// The settings tests write on one side and read on the other, through the entry object or through
// its key in UserDefaults, so a wrong key or a lost default shows up as a mismatch. The context
// test needs no fixture: it nests two scopes, changes values in each, and relies on the closing
// braces to end them in reverse order.
class SettingsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // Overriding SetUp hides the base version, so it has to be called explicitly; the defaults
        // are reset only after it has run.
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();
    }
};

TEST_F(SettingsTest, AResolutionIsTheStoredOneWhenAboveZeroElseItsDefault)
{
    struct Case {
        const char *name;
        const ASResolutionSetting *setting;
        QVariant stored;  // invalid: nothing stored
        int resolution;
    };
    // Rows sit on both sides of the above-zero rule: 72 is returned as stored, while 0 and -20
    // both give the print default of 300. The text "600" must come back as the number 600.
    const Case cases[] = {
        {"image quality unset", &ASSettings::ImageQuality, QVariant(), 150},
        {"image quality stored", &ASSettings::ImageQuality, 72, 72},
        {"print quality unset", &ASSettings::PrintQuality, QVariant(), 300},
        {"print quality zero", &ASSettings::PrintQuality, 0, 300},
        {"print quality negative", &ASSettings::PrintQuality, -20, 300},
        {"print quality as text", &ASSettings::PrintQuality, QStringLiteral("600"), 600},
    };
    for (const Case &c : cases) {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // All rows share one store, so an unset row removes its key; otherwise a value left under
        // it would be read instead of the default.
        if (c.stored.isValid())
            defaults.setObject(c.stored, c.setting->name());
        else
            defaults.removeObjectForKey(c.setting->name());
        EXPECT_EQ(c.setting->resolution(), c.resolution) << c.name;
    }
}

TEST_F(SettingsTest, AnEntryReadsAndWritesItsOwnKeyAndRegistersItsDefault)
{
    // Written through the entries and read back by literal key, which pins the exact spelling,
    // spaces included.
    ASSettings::ShowGrid.setValue(true);
    ASSettings::GridSpacing.setValue(12.5);
    ASSettings::UnitsType.setValue(2);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Show Grid")));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("Grid Spacing")), 12.5);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("Units Type")), 2);
    EXPECT_TRUE(ASSettings::ShowGrid.value());
    EXPECT_DOUBLE_EQ(ASSettings::GridSpacing.value(), 12.5);
    EXPECT_EQ(ASSettings::UnitsType.value(), 2);

    // What the application controller registers: the key and its default, as one pair.
    struct Registration {
        QPair<QString, QVariant> entry;
        const char *key;
        QVariant value;
    };
    const Registration registrations[] = {
        {ASSettings::PrintQuality.registration(), "Print Quality", QVariant::fromValue(qint64(300))},
        {ASSettings::DrawDynamicGuides.registration(), "Draw Dynamic Guides", true},
        {ASSettings::GraphicsDrawerWidth.registration(), "Graphics Drawer Width", 211.0},
        {ASSettings::AutoRecoverSaveInterval.registration(), "AutoRecover Save Interval", QVariant::fromValue(qint64(5))},
    };
    for (const Registration &r : registrations) {
        EXPECT_EQ(r.entry.first, QLatin1String(r.key));
        EXPECT_EQ(r.entry.second, r.value) << r.key;
    }
}

// The defaults are neither zero nor empty, so a part that was merely zeroed would fail the checks
// for 7 and "fresh".
struct LayerState {
    int value = 7;
    QString name = QStringLiteral("fresh");
};

TEST(ApplicationContextScope, AFreshContextHasEveryValueAndEveryPartAtItsDefaultAndTheOldComesBack)
{
    ASApplicationContext &program = ASApplicationContext::current();
    // Saved rather than assumed to be 150, as the comparison at the end is with whatever the
    // program context held here.
    const double dpi = program.ASImageDisplayDPI;
    {
        ASApplicationContext::Scope outer;
        ASApplicationContext &context = ASApplicationContext::current();
        EXPECT_EQ(&context, &outer.context());
        context.ASImageDisplayDPI = 300;
        context.sharedTextEditorInUse = true;
        context.part<LayerState>().value = 42;
        EXPECT_EQ(&context.part<LayerState>(), &context.part<LayerState>()) << "one part of a type";
        {
            ASApplicationContext::Scope inner;
            ASApplicationContext &fresh = ASApplicationContext::current();
            EXPECT_EQ(fresh.ASImageDisplayDPI, 150.0);
            EXPECT_FALSE(fresh.sharedTextEditorInUse);
            EXPECT_EQ(fresh.installedPrintSystem, nullptr);
            EXPECT_EQ(fresh.part<LayerState>().value, 7);
            EXPECT_EQ(fresh.part<LayerState>().name, QStringLiteral("fresh"));
            // Must not reach the outer scope's part, which still has to read 42 once this block
            // closes.
            fresh.part<LayerState>().value = 1;
        }
        EXPECT_EQ(ASApplicationContext::current().part<LayerState>().value, 42);
        EXPECT_EQ(ASApplicationContext::current().ASImageDisplayDPI, 300.0);
    }
    // Compares addresses: the same context object must be current again, not an equal copy.
    EXPECT_EQ(&ASApplicationContext::current(), &program);
    EXPECT_EQ(program.ASImageDisplayDPI, dpi);
}

}  // namespace
