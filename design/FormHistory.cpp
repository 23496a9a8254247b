// FormHistory: the states of a form and the step between them.
#include "FormHistory.h"

#include "InfoTree.h"

#include <cstring>
#include <utility>

namespace {

// The bytes a tree takes: its elements and their attributes.
size_t
TreeSize(CInfoNode* tree)
{
	size_t bytes = 0;
	std::vector<CInfoNode*> pending;
	if (tree != NULL)
		pending.push_back(tree);
	// An explicit stack, not recursion, so that a deep tree cannot exhaust the call stack.
	while (!pending.empty()) {
		CInfoNode* element = pending.back();
		pending.pop_back();
		bytes += sizeof(CInfoNode);
		for (CValueNode* value = element->FirstValue(); value != NULL; value = value->Next()) {
			bytes += sizeof(CValueNode) + strlen(value->Name()) + 1;
			if (value->Value() != NULL)
				bytes += strlen(value->Value()) + 1;
		}
		for (CInfoNode* child = element->FirstChild(); child != NULL; child = child->Next())
			pending.push_back(child);
	}
	return bytes;
}

}


// Defaulted here and not in the header, where CInfoNode is only declared: destroying the
// unique_ptr that holds one needs the whole type.
FormHistory::Snapshot::Snapshot() = default;
FormHistory::Snapshot::~Snapshot() = default;
FormHistory::Snapshot::Snapshot(Snapshot&& other) = default;
FormHistory::Snapshot& FormHistory::Snapshot::operator=(Snapshot&& other) = default;


bool
FormHistory::Snapshot::SameForm(const Snapshot& other) const
{
	return archive == other.archive && infoText == other.infoText;
}


size_t
FormHistory::Snapshot::Size() const
{
	size_t size = sizeof(Snapshot) + archive.capacity() + infoText.capacity()
		+ TreeSize(info.get()) + selection.path.capacity() * sizeof(int32);
	for (const std::vector<int32>& path : selection.others)
		size += sizeof(path) + path.capacity() * sizeof(int32);
	return size;
}


FormHistory::FormHistory(size_t stepLimit)
	:
	stepLimit(stepLimit),
	current(0),
	nextStep(0),
	savedStep(0),
	abandoned(false)
{
	// An empty state to begin with: states is never left empty, so states[current] can be read
	// without a check.
	Reset(Snapshot());
}


FormHistory::~FormHistory()
{
}


void
FormHistory::Reset(Snapshot snapshot)
{
	states.clear();
	states.push_back(State{nextStep, false, std::move(snapshot)});
	current = 0;
	// Numbers go on across a Reset, so one taken before it never names a state made after it.
	savedStep = nextStep++;
	abandoned = false;
}


bool
FormHistory::Record(Snapshot snapshot, bool frameOnly)
{
	if (abandoned) {
		states.clear();
		states.push_back(State{nextStep++, frameOnly, std::move(snapshot)});
		current = 0;
		abandoned = false;
		return true;
	}
	State& now = states[current];
	if (snapshot.SameForm(now.snapshot)) {
		now.snapshot.selection = std::move(snapshot.selection);
		return false;
	}
	// Erasing at the end of a deque leaves references to the elements before it valid, so now can
	// still be used below.
	states.erase(states.begin() + static_cast<std::ptrdiff_t>(current) + 1, states.end());
	// With step 5 a move not yet saved, the next move turns it into step 6 in place, and one undo
	// takes back both. Had 5 been saved, 6 would be added after it and 5 kept to go back to.
	if (frameOnly && now.frameOnly && now.step != savedStep) {
		// A new number: a save of the state it replaces did not save this one.
		now.step = nextStep++;
		now.snapshot = std::move(snapshot);
		return true;
	}
	states.push_back(State{nextStep++, frameOnly, std::move(snapshot)});
	// A limit of 200 steps needs 201 states, the oldest being what the last undo returns to.
	// current is set afterwards because dropping from the front shifts the indices.
	while (states.size() > stepLimit + 1)
		states.pop_front();
	current = states.size() - 1;
	return true;
}


void
FormHistory::KeepSelection(const Selection& selection)
{
	states[current].snapshot.selection = selection;
}


void
FormHistory::Abandon()
{
	abandoned = true;
}


bool
FormHistory::CanUndo() const
{
	return !abandoned && current > 0;
}


bool
FormHistory::CanRedo() const
{
	return !abandoned && current + 1 < states.size();
}


const FormHistory::Snapshot*
FormHistory::Undo()
{
	if (!CanUndo())
		return NULL;
	return &states[--current].snapshot;
}


const FormHistory::Snapshot*
FormHistory::Redo()
{
	if (!CanRedo())
		return NULL;
	return &states[++current].snapshot;
}


const FormHistory::Snapshot&
FormHistory::Current() const
{
	return states[current].snapshot;
}


int64
FormHistory::CurrentStep() const
{
	// No state holds the form as it is: a save of it is not one of them.
	return abandoned ? -1 : states[current].step;
}


void
FormHistory::MarkSaved(int64 step)
{
	// The number may no longer be the current state's: when 7 is written while the form goes on to
	// 8, the form stays unsaved, and an undo to 7 makes it saved again.
	savedStep = step;
}


bool
FormHistory::IsUnsaved() const
{
	return abandoned || states[current].step != savedStep;
}


size_t
FormHistory::CountStates() const
{
	return states.size();
}


size_t
FormHistory::MemoryUse() const
{
	size_t bytes = sizeof(*this);
	// Size() counts the Snapshot object itself, which sizeof(State) includes too, so it is taken
	// off once.
	for (const State& state : states)
		bytes += sizeof(State) - sizeof(Snapshot) + state.snapshot.Size();
	return bytes;
}
