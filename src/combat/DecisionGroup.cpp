// DecisionGroup: the left fold; an operator value outside the enumeration leaves the result.
#include "combat/DecisionGroup.h"

#include <stdexcept>

namespace Game::Combat {

// Folds the entries strictly in list order, with no precedence between And and Or; a throw part
// way leaves any marks already made by earlier decisions.
bool DecisionGroup::Decide(IActor* context) const {
    bool result = false;
    for (const DecisionOperator& op : _decisionOperators) {
        if (!op.Decision()) throw std::logic_error("DecisionGroup: an entry has no decision");
        bool answer = op.Decision()->Decide(context);
        if (op.IsNot()) answer = !answer;
        // True, Or true, And false gives (true || true) && false = false.
        switch (op.EDecisionOperator()) {
            case ::EDecisionOperator::None:
                result = answer;
                break;
            case ::EDecisionOperator::And:
                result = result && answer;
                break;
            case ::EDecisionOperator::Or:
                result = result || answer;
                break;
        }
    }
    return result;
}

}  // namespace Game::Combat
