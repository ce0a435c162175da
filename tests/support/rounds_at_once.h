#pragma once
// Two workstations doing their part of each round at the same moment, each
// on a thread and connections of its own (a connection is used only on the
// thread that opened it, so each workstation is set up on its thread).

#include "support/installation.h"

#include <barrier>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vurn::test {

// Another workstation logged in to the installation's set: a copy of its
// session and both databases on connections of its own, opened on the
// calling thread. Throws when they cannot be opened.
struct Workstation {
    Session session;
    db::Databases dbs;
};
inline std::shared_ptr<Workstation> openWorkstation(const Installation& inst) {
    auto w = std::make_shared<Workstation>(Workstation{inst.session, {}});
    if (const QString failure = inst.openDatabases(w->session, w->dbs); !failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    return w;
}

// One workstation's part of a round: why it did not go through, or nothing.
using RoundPart = std::function<std::optional<std::string>(int round)>;

// Runs the rounds; `workstation(which)` (which 0 or 1) sets one up on its
// thread and gives its part. The parts that did not go through, with why;
// an exception counts as one, its text the why.
inline std::vector<std::string> roundsAtOnce(int rounds, const std::function<RoundPart(int which)>& workstation) {
    std::barrier together(2);
    std::vector<std::string> failures[2];
    auto run = [&](int which) {
        RoundPart part;
        try {
            part = workstation(which);
        } catch (const std::exception& e) {
            failures[which].push_back(std::string("setting up: ") + e.what());
            together.arrive_and_drop();
            return;
        }
        for (int round = 0; round < rounds; ++round) {
            together.arrive_and_wait();
            try {
                if (const std::optional<std::string> why = part(round)) failures[which].push_back(*why);
            } catch (const std::exception& e) {
                failures[which].push_back(e.what());
            }
        }
    };
    std::thread one(run, 0);
    std::thread two(run, 1);
    one.join();
    two.join();
    failures[0].insert(failures[0].end(), failures[1].begin(), failures[1].end());
    return failures[0];
}

}  // namespace vurn::test
