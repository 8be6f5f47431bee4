#pragma once

/// The start-up, pause and resume hooks for local notifications. The game schedules none, so they
/// do nothing; they stay so that the lifecycle keeps its shape when it does.
class NotificationHelper {
public:
    static void Register() {}
    static void ScheduleNotifications() {}
    static void ClearNotifications() {}
    static void ClearNotification(int) {}
};
