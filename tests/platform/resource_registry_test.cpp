// The template registry: registration by module, lookup by name ignoring case, by instance, and by
// MAKEINTRESOURCE number.
#include "platform/kernel/resource_registry.h"

#include <gtest/gtest.h>

#include "platform/win_messages.h"

namespace {

using pellam::platform::bindResourceInstance;
using pellam::platform::DialogTemplate;
using pellam::platform::findDialogTemplate;
using pellam::platform::registerResources;
using pellam::platform::ResourceTable;
using pellam::platform::unregisterResources;

const DialogTemplate kAlphaDialogs[] = {
    {"RegAlphaOne", 0, 0, 0, 10, 10, "", "", 0, nullptr, 0, "alpha.rc", 1},
    {"RegShared", 0, 0, 0, 10, 10, "", "", 0, nullptr, 0, "alpha.rc", 2},
    {"#4711", 0, 0, 0, 10, 10, "", "", 0, nullptr, 0, "alpha.rc", 3},
};
const ResourceTable kAlpha = {kAlphaDialogs, 3};

const DialogTemplate kBetaDialogs[] = {
    {"RegShared", 0, 0, 0, 20, 20, "", "", 0, nullptr, 0, "beta.rc", 1},
    {"RegBetaOnly", 0, 0, 0, 20, 20, "", "", 0, nullptr, 0, "beta.rc", 2},
};
const ResourceTable kBeta = {kBetaDialogs, 2};

const DialogTemplate kGammaDialogs[] = {
    {"RegGammaOnly", 0, 0, 0, 30, 30, "", "", 0, nullptr, 0, "gamma.rc", 1},
};
const ResourceTable kGamma = {kGammaDialogs, 1};

constexpr HINSTANCE kAlphaInstance = 0x7A01;
constexpr HINSTANCE kBetaInstance = 0x7A02;
constexpr HINSTANCE kUnboundInstance = 0x7A03;

class ResourceRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerResources("REG_ALPHA", &kAlpha);
        registerResources("REG_BETA", &kBeta);
        bindResourceInstance("REG_ALPHA", kAlphaInstance);
        bindResourceInstance("reg_beta", kBetaInstance);
    }
    void TearDown() override
    {
        bindResourceInstance(nullptr, kAlphaInstance);
        bindResourceInstance(nullptr, kBetaInstance);
        unregisterResources("REG_ALPHA");
        unregisterResources("REG_BETA");
        unregisterResources("REG_GAMMA");
    }
};

TEST_F(ResourceRegistryTest, Lookups)
{
    struct Case {
        HINSTANCE instance;
        const char* name;
        const DialogTemplate* expected;
    };
    const Case cases[] = {
        // Instance 0: every module, in registration order.
        {0, "RegAlphaOne", &kAlphaDialogs[0]},
        {0, "regalphaone", &kAlphaDialogs[0]},
        {0, "REGALPHAONE", &kAlphaDialogs[0]},
        {0, "RegShared", &kAlphaDialogs[1]},
        {0, "RegBetaOnly", &kBetaDialogs[1]},
        {0, "RegMissing", nullptr},
        {0, "", nullptr},
        {0, "RegAlphaOn", nullptr},
        {0, "RegAlphaOne ", nullptr},
        // A bound instance: its own module only.
        {kAlphaInstance, "RegShared", &kAlphaDialogs[1]},
        {kBetaInstance, "RegShared", &kBetaDialogs[0]},
        {kBetaInstance, "regbetaonly", &kBetaDialogs[1]},
        {kBetaInstance, "RegAlphaOne", nullptr},
        // An instance no module is bound to: every module.
        {kUnboundInstance, "RegBetaOnly", &kBetaDialogs[1]},
        {kUnboundInstance, "RegShared", &kAlphaDialogs[1]},
        // Numbers, as MAKEINTRESOURCE values or written as "#n".
        {0, MAKEINTRESOURCE(4711), &kAlphaDialogs[2]},
        {0, "#4711", &kAlphaDialogs[2]},
        {0, "#04711", &kAlphaDialogs[2]},
        {kAlphaInstance, MAKEINTRESOURCE(4711), &kAlphaDialogs[2]},
        {kBetaInstance, MAKEINTRESOURCE(4711), nullptr},
        {0, MAKEINTRESOURCE(4712), nullptr},
        {0, MAKEINTRESOURCE(0xFFFF), nullptr},
        {0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "instance " << c.instance << " name "
                                        << (reinterpret_cast<uintptr_t>(c.name) < 0x10000 ? "#" : (c.name ? c.name : "null")));
        EXPECT_EQ(findDialogTemplate(c.instance, c.name), c.expected);
    }
}

TEST_F(ResourceRegistryTest, ReplaceAndUnregister)
{
    // A second registration under the same module (in any case) replaces the first.
    registerResources("reg_alpha", &kGamma);
    EXPECT_EQ(findDialogTemplate(0, "RegAlphaOne"), nullptr);
    EXPECT_EQ(findDialogTemplate(kAlphaInstance, "RegGammaOnly"), &kGammaDialogs[0]);
    EXPECT_EQ(findDialogTemplate(0, "RegShared"), &kBetaDialogs[0]);

    unregisterResources("Reg_Beta");
    EXPECT_EQ(findDialogTemplate(0, "RegShared"), nullptr);
    EXPECT_EQ(findDialogTemplate(kBetaInstance, "RegBetaOnly"), nullptr);  // bound, and its module is gone

    // A null table unregisters; null names are ignored.
    registerResources("REG_ALPHA", nullptr);
    EXPECT_EQ(findDialogTemplate(0, "RegGammaOnly"), nullptr);
    registerResources(nullptr, &kGamma);
    unregisterResources(nullptr);
    bindResourceInstance("REG_ALPHA", 0);
    EXPECT_EQ(findDialogTemplate(0, "RegGammaOnly"), nullptr);
}

TEST_F(ResourceRegistryTest, RebindingAnInstance)
{
    registerResources("REG_GAMMA", &kGamma);
    bindResourceInstance("REG_GAMMA", kAlphaInstance);
    EXPECT_EQ(findDialogTemplate(kAlphaInstance, "RegGammaOnly"), &kGammaDialogs[0]);
    EXPECT_EQ(findDialogTemplate(kAlphaInstance, "RegAlphaOne"), nullptr);
    bindResourceInstance(nullptr, kAlphaInstance);
    EXPECT_EQ(findDialogTemplate(kAlphaInstance, "RegAlphaOne"), &kAlphaDialogs[0]);
}

TEST(ResourceRegistry, MalformedTablesAreSkipped)
{
    const DialogTemplate unnamed[] = {{nullptr, 0, 0, 0, 1, 1, "", "", 0, nullptr, 0, "x.rc", 1},
                                      {"RegAfterUnnamed", 0, 0, 0, 1, 1, "", "", 0, nullptr, 0, "x.rc", 2}};
    const ResourceTable negative = {unnamed, -5};
    const ResourceTable empty = {nullptr, 3};
    const ResourceTable withUnnamed = {unnamed, 2};
    registerResources("REG_NEGATIVE", &negative);
    registerResources("REG_EMPTY", &empty);
    registerResources("REG_UNNAMED", &withUnnamed);
    EXPECT_EQ(findDialogTemplate(0, "RegAfterUnnamed"), &unnamed[1]);
    unregisterResources("REG_UNNAMED");
    EXPECT_EQ(findDialogTemplate(0, "RegAfterUnnamed"), nullptr);
    unregisterResources("REG_NEGATIVE");
    unregisterResources("REG_EMPTY");
}

}  // namespace
