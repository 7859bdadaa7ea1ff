#include "runtime/routines/routine.h"

#include "runtime/routines/routine_scheduler.h"

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  wait_frame = RoutineScheduler::CurrentClock().frame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const RoutineScheduler::Clock& clock = RoutineScheduler::CurrentClock();
  wait = Wait::Seconds;
  wait_frame = clock.frame;
  wait_until = clock.time + double(w.seconds);
  return {};
}
