/*
 * Supplies a backend that names itself and reports a fixed screen, 1024 by 768 because BRect
 * includes both edges.
 */
#include "server/Backend.h"

namespace vorlane::server {

namespace {

class HeadlessBackend : public Backend {
public:
	const char* Name() const override { return "headless"; }
	BRect ScreenFrame() const override { return BRect(0, 0, 1023, 767); }
};

}

std::unique_ptr<Backend> MakeHeadlessBackend(std::string*)
{
	return std::make_unique<HeadlessBackend>();
}

}
