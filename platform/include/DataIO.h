// Byte streams: BDataIO reads and writes in sequence, BPositionIO at any offset.
// BMallocIO keeps its bytes in memory that grows as it is written; BMemoryIO works
// over a caller's buffer and never writes past it.
#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <SupportDefs.h>

#include <vector>

class BDataIO {
public:
	BDataIO();
	virtual ~BDataIO();

	// Bytes transferred (0 at the end of the data), or a negative error.
	// A stream that cannot do one of them answers B_NOT_SUPPORTED.
	virtual ssize_t Read(void* buffer, size_t size);
	virtual ssize_t Write(const void* buffer, size_t size);
	virtual status_t Flush();

	// Repeat Read/Write until size bytes are done; B_PARTIAL_READ or B_PARTIAL_WRITE
	// when the stream stops short. The count done so far goes to the optional out.
	status_t ReadExactly(void* buffer, size_t size, size_t* bytesRead = NULL);
	status_t WriteExactly(const void* buffer, size_t size, size_t* bytesWritten = NULL);

private:
	BDataIO(const BDataIO&) = delete;
	BDataIO& operator=(const BDataIO&) = delete;
};

class BPositionIO : public BDataIO {
public:
	BPositionIO();
	virtual ~BPositionIO();

	// At the current position, which then moves past the bytes transferred.
	virtual ssize_t Read(void* buffer, size_t size) override;
	virtual ssize_t Write(const void* buffer, size_t size) override;

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

	// seekMode is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position or an error.
	virtual off_t Seek(off_t position, uint32 seekMode) = 0;
	virtual off_t Position() const = 0;

	virtual status_t SetSize(off_t size);
	virtual status_t GetSize(off_t* size) const;
};

class BMallocIO : public BPositionIO {
public:
	BMallocIO();
	virtual ~BMallocIO();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	// Writing past the end grows the data; a gap before the new bytes reads as zeros.
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	virtual off_t Seek(off_t position, uint32 seekMode) override;
	virtual off_t Position() const override;
	virtual status_t SetSize(off_t size) override;
	virtual status_t GetSize(off_t* size) const override;

	// Memory grows in multiples of this many bytes (256 by default).
	void SetBlockSize(size_t blockSize);
	// The bytes written; valid until the next write or SetSize.
	const void* Buffer() const;
	size_t BufferLength() const;

private:
	status_t Reserve(size_t length);

	std::vector<char> fData;
	size_t fLength;
	size_t fBlockSize;
	off_t fPosition;
};

class BMemoryIO : public BPositionIO {
public:
	// A writable stream over length bytes at data; its size starts at length and
	// may shrink and grow again up to length.
	BMemoryIO(void* data, size_t length);
	// A read-only stream: writes and SetSize answer B_NOT_ALLOWED.
	BMemoryIO(const void* data, size_t length);
	virtual ~BMemoryIO();

	virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	// Writes what fits in the buffer and returns that count (0 past its end).
	virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	virtual off_t Seek(off_t position, uint32 seekMode) override;
	virtual off_t Position() const override;
	virtual status_t SetSize(off_t size) override;
	virtual status_t GetSize(off_t* size) const override;

private:
	char* fWritable;
	const char* fData;
	size_t fCapacity;
	size_t fLength;
	off_t fPosition;
};

#endif
