/*
 * Keeps the process-wide main thread owner in an atomic pointer, without deleting it.
 */
#include "app/MainThread.h"

#include <atomic>

namespace vorlane {

namespace {
std::atomic<MainThreadOwner*> sOwner{nullptr};
}

MainThreadOwner* GetMainThreadOwner()
{
	return sOwner;
}

void SetMainThreadOwner(MainThreadOwner* owner)
{
	sOwner = owner;
}

}
