#pragma once

#include <QByteArray>
#include <QList>
#include <random>

namespace vorla::testing {

// Makes fuzz inputs from a corpus of seeds: a seed taken at random, then changed a few times by bytes
// inserted, removed or overwritten, by a piece of the grammar spliced in, by a slice of another seed or by a
// slice of itself repeated. The seed is fixed, so a failure repeats.
class ByteMutator {
public:
    // `tokens` are pieces of the grammars the inputs meet, so mutations keep meeting their syntax.
    // Mutated inputs are cut to `maximumLength`, so thousands of them fit in a test's time.
    ByteMutator(std::uint32_t seed, QList<QByteArray> tokens, qsizetype maximumLength)
        : m_random(seed)
        , m_tokens(std::move(tokens))
        , m_maximumLength(maximumLength) {}

    QByteArray mutate(const QList<QByteArray>& corpus) {
        QByteArray input = corpus.at(pick(0, corpus.size() - 1));
        for (int step = pick(1, 8); step > 0; --step) {
            apply(input, corpus);
        }
        return input.first(std::min<qsizetype>(input.size(), m_maximumLength));
    }

    qsizetype pick(qsizetype low, qsizetype high) {
        return std::uniform_int_distribution<qsizetype>(low, high)(m_random);
    }

private:
    void apply(QByteArray& input, const QList<QByteArray>& corpus) {
        const qsizetype at = pick(0, input.size());
        switch (pick(0, 5)) {
        case 0:
            input.insert(at, static_cast<char>(pick(0, 255)));
            break;
        case 1:
            input.remove(at, pick(1, 8));
            break;
        case 2:
            input.insert(at, m_tokens.at(pick(0, m_tokens.size() - 1)));
            break;
        case 3: {
            const QByteArray& other = corpus.at(pick(0, corpus.size() - 1));
            const qsizetype from = pick(0, other.size());
            input.insert(at, other.sliced(from, std::min<qsizetype>(pick(1, 64), other.size() - from)));
            break;
        }
        case 4:
            if (!input.isEmpty()) {
                input[std::min(at, input.size() - 1)] = static_cast<char>(pick(0, 255));
            }
            break;
        default:
            input.insert(at, input.sliced(at, std::min<qsizetype>(pick(1, 32), input.size() - at)));
            break;
        }
    }

    std::mt19937 m_random;
    const QList<QByteArray> m_tokens;
    const qsizetype m_maximumLength;
};

} // namespace vorla::testing
