// A fixture of the designer with the add-ons loaded as the host loads them,
// before the toolbar is built, so that their rows, editors and listeners take
// part. For test programs built with VORLANE_BUILD_ADDON_DIR and linked with
// the host's support.
#ifndef VORLANE_TESTS_SCENARIOS_WITH_ADD_ONS_H
#define VORLANE_TESTS_SCENARIOS_WITH_ADD_ONS_H

#include "AddOns.h"

template<typename Fixture>
class WithAddOns : public Fixture {
protected:
	static void SetUpTestSuite()
	{
		LoadAddOns(VORLANE_BUILD_ADDON_DIR);
		Fixture::SetUpTestSuite();
	}
};

#endif
