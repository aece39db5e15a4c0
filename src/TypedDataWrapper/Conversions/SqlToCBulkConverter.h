// SqlToCBulkConverter: the bulk column converter over a conversion functor: the segment walk, NULL rows, the length
// words and the row counter around one functor call per row.
#pragma once

#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IBulkConversionListener.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"

#include <string>
#include <utility>

namespace Ovrin
{
namespace Support
{
/// One loop for every instance; the functor is held by value and called directly (no virtual call per row, no
/// allocation and no lock in the loop). One converter serves one thread at a time.
template <typename F, bool Unused = false> class SqlToCBulkConverter : public ISqlToCBulkConverter
{
public:
    // Takes the functor by value and moves it in, so the converter owns its own instance.
    explicit SqlToCBulkConverter(F in_functor) : m_functor(std::move(in_functor)) {}

    /// Kinds 1 and 2 take the row loop, custom kinds ConvertCustom (then the length words are translated); any
    /// other kind throws InvalidArgumentException before anything is written.
    long Convert(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength, long in_dataStride,
                 long* out_lengths, long in_lengthStride, IBulkConversionListener& in_listener) override
    {
        switch (in_segment.kind)
        {
        // The kind is the only evidence of the segment's concrete type, so each cast is valid only
        // under its own case label.
        case COLUMN_SEGMENT_FIXED_ROW_SIZE:
            return ConvertFixRowSize(static_cast<const FixedRowSizeColumnSegment&>(in_segment), out_data,
                                     in_bufferLength, in_dataStride, out_lengths, in_lengthStride, in_listener);
        case COLUMN_SEGMENT_DATA_LENGTH:
            return ConvertDataLength(static_cast<const DataLengthColumnSegment&>(in_segment), out_data, in_bufferLength,
                                     in_dataStride, out_lengths, in_lengthStride, in_listener);
        default:
            break;
        }
        if (in_segment.kind < COLUMN_SEGMENT_FIRST_CUSTOM)
        {
            OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG)));
        }
        // The call is virtual, so a derived class can supply its own segment kinds; the row count
        // it returns bounds the translation below.
        const long rows = ConvertCustom(in_segment, out_data, in_bufferLength, in_dataStride, out_lengths,
                                        in_lengthStride, in_listener);
        long* length = out_lengths;
        for (long row = 0; row < rows; ++row)
        {
            // Segment markers become ODBC indicators: the NULL marker turns into -1, and negative
            // values above the last marker into -4. Lengths of zero or more stay as they are.
            if (COLUMN_SEGMENT_NULL_LENGTH == *length)
                *length = -1;
            else if (*length > COLUMN_SEGMENT_LAST_MARKER && *length < 0)
                *length = -4;
            // The stride is applied to every row, including those whose length needed no
            // translation.
            length = Advance(length, in_lengthStride);
        }
        return rows;
    }

    // Holds for each path of Convert: the row loop writes -1 and -4 itself, and custom segments
    // are translated after ConvertCustom.
    bool UsesODBCConventionsForOutputLengths() const override { return true; }

    /// This template supports no custom segment kind: InvalidOperationException.
    long ConvertCustom(const AbstractColumnSegment&, void*, long, long, long*, long, IBulkConversionListener&) override
    {
        OVRIN_THROW(InvalidOperationException(SupportError(SI_ERR_INVALID_OPR),
                                              QEL_LOCALIZABLE_STRING_VEC1("SqlToCBulkConverter::ConvertCustom")));
    }

    // Gives access to the held functor itself, not a copy, so a change made through it affects
    // later rows.
    F& GetFunctor() { return m_functor; }

private:
    // Strides count bytes, not elements: a stride of 16 moves a long pointer by 16 bytes, not by
    // 16 longs. This lets values and length words lie inside larger row structures.
    template <typename T> static T* Advance(T* in_pointer, long in_stride)
    {
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(in_pointer) + in_stride);
    }

    // The same byte step for read-only pointers, keeping the const qualifier.
    template <typename T> static const T* Advance(const T* in_pointer, long in_stride)
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(in_pointer) + in_stride);
    }

    /// One row: the length word starts as the buffer length; NULL gives -1 without calling the functor; a
    /// negative reported length becomes -4.
    void ConvertRow(const void* in_source, std::int64_t in_sourceLength, void* io_target, long in_bufferLength,
                    long& io_length, IBulkConversionListener& in_listener)
    {
        // The functor has no separate capacity argument: it reads the buffer length from this word
        // and overwrites it with the length it reports, so the word must be reset for every row.
        io_length = in_bufferLength;
        if (COLUMN_SEGMENT_NULL_LENGTH == in_sourceLength)
        {
            // The target bytes are left untouched for a NULL row; only the length word tells the
            // caller.
            io_length = -1;
            return;
        }
        InvokeSqlToCFunctor(m_functor, in_source, static_cast<long>(in_sourceLength), io_target, io_length,
                            in_listener);
        if (io_length < 0)
            io_length = -4;
    }

    // The loop shared by both segment layouts; in_nextRow supplies the source pointer and length
    // of a row, so only that step differs between them.
    template <typename NextRow>
    long ConvertRows(std::uint64_t in_rows, void* out_data, long in_bufferLength, long in_dataStride, long* out_lengths,
                     long in_lengthStride, IBulkConversionListener& in_listener, NextRow in_nextRow)
    {
        // A reference into the listener: advancing it after each row keeps the listener's row
        // number on the row being converted. Starting at 5 with 3 rows, the rows run under 5, 6
        // and 7, and the counter is left at 8.
        unsigned long& counter = in_listener.GetRowNumberSource();
        const unsigned long first = counter;
        const unsigned long end = first + in_rows;
        // With zero rows end equals first; returning here matters because the loop below converts
        // a row before it tests the counter.
        if (!(first < end))
            return static_cast<long>(in_rows);
        void* target = out_data;
        long* length = out_lengths;
        // Row indexes the segment from 0, while the counter continues from the listener's value;
        // the two must not be interchanged.
        for (std::uint64_t row = 0;; ++row)
        {
            const void* source = nullptr;
            std::int64_t sourceLength = 0;
            in_nextRow(row, source, sourceLength);
            ConvertRow(source, sourceLength, target, in_bufferLength, *length, in_listener);
            // A null target stays null for every row, since adding the stride would turn it into a
            // meaningless non-null address. Length words are still written.
            if (target)
                target = Advance(target, in_dataStride);
            length = Advance(length, in_lengthStride);
            if (!(++counter < end))
                break;
        }
        return static_cast<long>(in_rows);
    }

    long ConvertFixRowSize(const FixedRowSizeColumnSegment& in_segment, void* out_data, long in_bufferLength,
                           long in_dataStride, long* out_lengths, long in_lengthStride,
                           IBulkConversionListener& in_listener)
    {
        // The segment is captured by reference, which is sound because ConvertRows finishes with
        // the lambda before returning.
        return ConvertRows(
            in_segment.rowCount, out_data, in_bufferLength, in_dataStride, out_lengths, in_lengthStride, in_listener,
            [&in_segment](std::uint64_t in_row, const void*& out_source, std::int64_t& out_length)
            {
                // The position is computed from the start of the column each time: with a data
                // stride of 8, row 3 is read at byte 24. Lengths have their own stride.
                out_source = Advance(in_segment.data, in_segment.dataStride * static_cast<long>(in_row));
                out_length = *Advance(in_segment.lengths, in_segment.lengthStride * static_cast<long>(in_row));
            });
    }

    long ConvertDataLength(const DataLengthColumnSegment& in_segment, void* out_data, long in_bufferLength,
                           long in_dataStride, long* out_lengths, long in_lengthStride,
                           IBulkConversionListener& in_listener)
    {
        return ConvertRows(in_segment.rowCount, out_data, in_bufferLength, in_dataStride, out_lengths, in_lengthStride,
                           in_listener,
                           [&in_segment](std::uint64_t in_row, const void*& out_source, std::int64_t& out_length)
                           {
                               // Here each row carries its own pointer and length, so values need
                               // not be contiguous and no source stride applies.
                               out_source = in_segment.columns[in_row].data;
                               out_length = in_segment.columns[in_row].length;
                           });
    }

    // The same functor serves all rows and later Convert calls, so any state it keeps carries over
    // from one row to the next.
    F m_functor;
};
} // namespace Support
} // namespace Ovrin
