#include "runtime/routines/routine.h"

#include "runtime/routines/routine_scheduler.h"

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  wait_frame = RoutineScheduler::current_frame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::Seconds;
  wait_frame = RoutineScheduler::current_frame;
  wait_until = RoutineScheduler::current_time + double(w.seconds);
  return {};
}
