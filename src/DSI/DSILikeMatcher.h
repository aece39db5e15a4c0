// DSILikeMatcher: the node list of a compiled LIKE pattern and its matching, over the byte helpers of a collation.
#pragma once

#include "DSI/ILikeMatcher.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace DSI
{
/// The kind of a wildcard in a pattern.
enum LikeWildCardTypes : std::int32_t
{
    LIKE_WILDCARD_MULTIPLE = 0, // the percent sign
    LIKE_WILDCARD_SINGLE = 1,   // the underscore
    LIKE_WILDCARD_REDUNDANT = 3 // a percent sign made superfluous by an adjacent one
};

/// One step of a compiled pattern.
struct LikeNode
{
    enum : std::int32_t
    {
        LIKE_NODE_LITERAL = 0, // the literal must stand at the current position
        LIKE_NODE_PERCENT = 1, // any number of code units, then the literal
        LIKE_NODE_SKIP = 2     // exactly m_count code units
    };

    std::int32_t m_nodeType;
    const unsigned char* m_literal; // into the matcher's pattern; null for an empty literal
    std::int32_t m_literalLength;   // bytes
    std::int32_t m_count;           // code units to skip (LIKE_NODE_SKIP)
    std::int32_t m_retryIndex;      // the percent node to retry when this node fails, or -1
};

/// The matching algorithm; T supplies StartsWith, Search, EndsWith and SkipN over whole code units.
template <typename T> class DSILikeMatcher : public ILikeMatcher
{
public:
    bool Match(const void* in_data, std::uint64_t in_length) const override
    {
        return MatchImpl(static_cast<const unsigned char*>(in_data), in_length);
    }

    const std::vector<LikeNode>& GetNodes() const { return m_likeNodes; }

protected:
    explicit DSILikeMatcher(std::int32_t in_unitSize) : m_unitSize(in_unitSize) {}

    bool MatchImpl(const unsigned char* in_data, std::uint64_t in_length) const;

    std::vector<LikeNode> m_likeNodes;
    std::int32_t m_unitSize;
};

template <typename T> bool DSILikeMatcher<T>::MatchImpl(const unsigned char* in_data, std::uint64_t in_length) const
{
    const T& helper = static_cast<const T&>(*this);
    const std::size_t last = m_likeNodes.size() - 1;
    std::uint64_t position = 0;
    std::uint64_t resume = 0;
    bool retry = false;
    std::size_t index = 0;
    while (index < m_likeNodes.size())
    {
        const LikeNode& node = m_likeNodes[index];
        bool failed = false;
        if (index != last)
        {
            switch (node.m_nodeType)
            {
            case LikeNode::LIKE_NODE_LITERAL:
                failed = !helper.StartsWith(in_data, in_length, position, node);
                if (!failed)
                    position += static_cast<std::uint64_t>(node.m_literalLength);
                break;
            case LikeNode::LIKE_NODE_SKIP:
                if (!helper.SkipN(in_length, position, node.m_count))
                    return false;
                break;
            default:
            {
                const std::uint64_t start = retry ? resume : position;
                retry = false;
                std::uint64_t found = 0;
                if (!helper.Search(in_data, in_length, start, node, found))
                    return false;
                resume = start + static_cast<std::uint64_t>(m_unitSize);
                position = found + static_cast<std::uint64_t>(node.m_literalLength);
            }
            }
        }
        else
        {
            if (LikeNode::LIKE_NODE_PERCENT == node.m_nodeType && !node.m_literal)
                return true;
            switch (helper.EndsWith(in_data, in_length, position, node))
            {
            case T::END_MATCHED:
                return true;
            case T::END_FAILED:
                return false;
            default:
                failed = true;
            }
        }
        if (failed)
        {
            if (node.m_retryIndex < 0)
                return false;
            index = static_cast<std::size_t>(node.m_retryIndex);
            retry = true;
            continue;
        }
        ++index;
    }
    return true;
}
} // namespace DSI
} // namespace Ovrin
