// BMessage speed: flattening a large raw field against memcpy of the same bytes,
// and flattening, unflattening and finding in a message of many small fields.
#include <Message.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Measures BMessage on two shapes of data: one large raw field, where copying bytes should
// dominate, and many small named fields, where the work per field does. Messages and flattened
// input are made before each timed loop. The raw runs report bytes per second, to be set against
// the memcpy run, and the mixed ones items per second.
constexpr size_t kRawSize = 1 << 20;
constexpr int32 kSmallFields = 10000;

BMessage MakeRawMessage()
{
	std::vector<char> raw(kRawSize);
	// Keeps the low byte of the product: 0, 131, then 262 - 256 = 6. As 131 is odd, all 256 byte
	// values appear before the pattern repeats.
	for (size_t i = 0; i < raw.size(); i++)
		raw[i] = char(i * 131);
	BMessage message('RAW_');
	message.AddData("_data", B_RAW_TYPE, raw.data(), raw.size());
	return message;
}

// Built on the first call and then shared, so that the lookups use the very names the message was
// filled with and no string is made while timing.
const std::vector<std::string>& SmallFieldNames()
{
	static const std::vector<std::string> names = [] {
		std::vector<std::string> list;
		for (int32 i = 0; i < kSmallFields; i++)
			list.push_back("field" + std::to_string(i));
		return list;
	}();
	return names;
}

// Every other field is an int32; the others cycle through further small types.
BMessage MakeMixedMessage()
{
	BMessage message('MIXD');
	const std::vector<std::string>& names = SmallFieldNames();
	for (int32 i = 0; i < kSmallFields; i++) {
		const char* name = names[i].c_str();
		if (i % 2 == 0) {
			message.AddInt32(name, i);
			continue;
		}
		// Only odd i get here: 1 gives case 0, 3 gives case 1, 9 gives case 4 and 11 gives case 0
		// again, which makes 1,000 fields of each type.
		switch (i / 2 % 5) {
			case 0: message.AddString(name, "label"); break;
			case 1: message.AddBool(name, true); break;
			case 2: message.AddFloat(name, 1.5f); break;
			case 3: message.AddRect(name, BRect(0, 0, 10, 10)); break;
			case 4: message.AddInt64(name, i); break;
		}
	}
	return message;
}

std::vector<char> Flattened(const BMessage& message)
{
	std::vector<char> bytes(message.FlattenedSize());
	message.Flatten(bytes.data(), bytes.size());
	return bytes;
}

void BM_MemcpyRaw(benchmark::State& state)
{
	std::vector<char> source(kRawSize, 1);
	std::vector<char> target(kRawSize);
	for (auto _ : state) {
		memcpy(target.data(), source.data(), kRawSize);
		// Together with ClobberMemory() this keeps the compiler from dropping a copy whose result
		// nobody reads.
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * kRawSize);
}
BENCHMARK(BM_MemcpyRaw);

void BM_FlattenRaw(benchmark::State& state)
{
	BMessage message = MakeRawMessage();
	// Sized once, since the message does not change; the loop then times flattening without an
	// allocation for the buffer.
	std::vector<char> buffer(message.FlattenedSize());
	for (auto _ : state) {
		message.Flatten(buffer.data(), buffer.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * kRawSize);
}
BENCHMARK(BM_FlattenRaw);

void BM_UnflattenRaw(benchmark::State& state)
{
	std::vector<char> bytes = Flattened(MakeRawMessage());
	// One message serves all iterations, so each Unflatten() also pays for replacing the fields of
	// the previous one.
	BMessage message;
	for (auto _ : state) {
		if (message.Unflatten(bytes.data(), bytes.size()) != B_OK)
			state.SkipWithError("Unflatten failed");
		benchmark::DoNotOptimize(message);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * kRawSize);
}
BENCHMARK(BM_UnflattenRaw);

void BM_FlattenMixed(benchmark::State& state)
{
	BMessage message = MakeMixedMessage();
	std::vector<char> buffer(message.FlattenedSize());
	for (auto _ : state) {
		message.Flatten(buffer.data(), buffer.size());
		benchmark::DoNotOptimize(buffer.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * kSmallFields);
}
BENCHMARK(BM_FlattenMixed);

void BM_UnflattenMixed(benchmark::State& state)
{
	std::vector<char> bytes = Flattened(MakeMixedMessage());
	BMessage message;
	for (auto _ : state) {
		if (message.Unflatten(bytes.data(), bytes.size()) != B_OK)
			state.SkipWithError("Unflatten failed");
		benchmark::DoNotOptimize(message);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * kSmallFields);
}
BENCHMARK(BM_UnflattenMixed);

// Looks up each of the int32 fields, half of the message.
void BM_FindInt32Mixed(benchmark::State& state)
{
	BMessage message = MakeMixedMessage();
	const std::vector<std::string>& names = SmallFieldNames();
	int64_t lookups = 0;
	for (auto _ : state) {
		int32 sum = 0;
		// Steps over the even indices, where MakeMixedMessage() put the int32 fields. Their values
		// add up to 24,995,000, which fits the int32 sum.
		for (int32 i = 0; i < kSmallFields; i += 2) {
			int32 value;
			if (message.FindInt32(names[i].c_str(), &value) == B_OK)
				sum += value;
		}
		benchmark::DoNotOptimize(sum);
		lookups += kSmallFields / 2;
	}
	// An item is one lookup here, 5,000 per iteration, not one field of the message as in the
	// other mixed runs.
	state.SetItemsProcessed(lookups);
}
BENCHMARK(BM_FindInt32Mixed);

}
